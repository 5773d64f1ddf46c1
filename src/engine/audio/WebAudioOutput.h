#pragma once

namespace engine {

class AudioMixer;

// The browser's sound output: a Web Audio processor on the page's audio context that pulls frames from the
// mixer. It stands in for SDL's audio device on the web, whose format converter and resampler (tables of
// 20 KB) would be downloaded only to meet a sample rate that the game takes from the context anyway.
class WebAudioOutput {
public:
    // The context's sample rate, or 0 when the browser has no Web Audio.
    static int Open(AudioMixer& mixer, int channels);
    // Asks the context to run again; browsers let it only after a user gesture.
    static void Resume();
    static void Close();
};

}  // namespace engine
