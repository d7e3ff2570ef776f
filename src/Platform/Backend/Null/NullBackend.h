#pragma once
#include "Platform/Backend/Curl/CurlTransport.h"
#include "Platform/Backend/Null/NullHaptics.h"
#include "Platform/Backend/Software/SdlImageCodec.h"
#include "Platform/Core/Backend.h"

namespace backend::null {

// The headless back-end: platforms without a window that keep their frames as draw lists,
// sound players that record every call, no controllers. It draws, lays out text and reads
// images in software (SDL without video), runs physics on Box2D, fetches over HTTP with curl,
// and draws the application's views with ImGui into screenshots: what it records looks as the
// window would.
class NullBackend : public sk::Backend {
public:
    std::unique_ptr<sk::Platform> createPlatform(const sk::DevicePreset& device, const std::string& title) override;
    std::shared_ptr<sk::Renderer> makeSoftwareRenderer() override;
    ui::Overlay& overlay() override;
    std::shared_ptr<const sk::TextLayout> layoutText(const sk::TextStyle& style) override;
    fnd::ImageCodec& imageCodec() override { return codec_; }
    std::unique_ptr<sk::physics::Dynamics> makeDynamics() override;
    std::unique_ptr<audio::AudioBackend> makeAudio(audio::BackendKind kind) override;
    svc::HapticsDriver& haptics() override { return haptics_; }
    svc::HTTPTransport& httpTransport() override { return http_; }

private:
    software::SdlImageCodec codec_;
    NullHaptics haptics_;
    curl::CurlTransport http_;
};

// Installs the Null back-end (tests, the headless driver, benchmarks, tools).
void install();

} // namespace backend::null
