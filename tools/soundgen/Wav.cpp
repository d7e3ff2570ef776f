/*
 * Encodes mono or stereo float buffers as 16-bit PCM WAV files. The whole file is built in memory
 * as a 44-byte little-endian header followed by the samples. Stereo samples are interleaved left
 * then right within each frame. The bytes go to a ".part" file, which is then renamed to the
 * target path.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace sg {

namespace {

void put16(std::vector<char>& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Clamps to [-1, 1] and scales by 32767, so -1.0 gives -32767 and 0.5 gives lround(16383.5) =
// 16384.
int16_t toPcm(float v) {
    double s = std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0;
    return static_cast<int16_t>(std::lround(s));
}

bool write(const std::string& path, const std::vector<const Mono*>& channels) {
    const uint16_t count = static_cast<uint16_t>(channels.size());
    // The frame count comes from the first channel, so channels must be non-empty and none may be
    // shorter than the first.
    const std::size_t frames = channels.front()->size();
    const uint32_t dataBytes = static_cast<uint32_t>(frames * count * 2);
    std::vector<char> b;
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after this field: the remaining 36 header bytes plus the
    // sample data.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, count);
    put32(b, kRate);
    // This is the byte rate, e.g. kRate * 4 for stereo.
    put32(b, kRate * count * 2);
    put16(b, static_cast<uint16_t>(count * 2));
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (std::size_t i = 0; i < frames; ++i)
        for (const Mono* ch : channels) put16(b, static_cast<uint16_t>(toPcm((*ch)[i])));

    // Writing to a temporary file first means path is only replaced once every byte has been
    // written.
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(b.data(), static_cast<std::streamsize>(b.size()));
        if (!out) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

} // namespace

bool writeWav(const std::string& path, const Mono& mono) { return write(path, {&mono}); }

bool writeWav(const std::string& path, const Stereo& stereo) { return write(path, {&stereo.l, &stereo.r}); }

} // namespace sg
