#pragma once
#include "Dsp.h"

#include <string>

// 16-bit PCM WAV files at kRate. Returns false when the file cannot be written.

namespace sg {

bool writeWav(const std::string& path, const Mono& mono);
bool writeWav(const std::string& path, const Stereo& stereo);

} // namespace sg
