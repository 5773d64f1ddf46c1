#include "engine/audio/WebAudioOutput.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

// Frames per pull: what SDL asked for, about 23 ms at 44.1 kHz.
constexpr int kFrames = 1024;

std::vector<float>& Block() {
    static std::vector<float> block;
    return block;
}

// The context lives where the page looks for it (Module.SDL2.audioContext): the page creates and unlocks
// it on the first gesture and suspends it when another tab takes over (dicegame-page.js, glue/storage.js).
EM_JS(int, dicegame_audio_open, (void* mixer, float* block, int frames, int channels), {
    var AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return 0;
    var sdl = Module["SDL2"] || (Module["SDL2"] = {});
    var context = sdl.audioContext || (sdl.audioContext = new AudioContext());
    var node = context.createScriptProcessor(frames, 0, channels);
    node.onaudioprocess = function(event) {
        _dicegame_audio_mix(mixer, block, frames);
        var first = block >> 2;
        for (var channel = 0; channel < channels; ++channel) {
            var out = event.outputBuffer.getChannelData(channel);
            for (var i = 0; i < frames; ++i) out[i] = HEAPF32[first + i * channels + channel];
        }
    };
    node.connect(context.destination);
    sdl.dicegameAudioNode = node;
    return context.sampleRate;
});

EM_JS(void, dicegame_audio_resume, (), {
    var context = Module["SDL2"] && Module["SDL2"].audioContext;
    if (context && context.state == "suspended") context.resume().catch(function(){});
});

EM_JS(void, dicegame_audio_close, (), {
    var sdl = Module["SDL2"];
    if (!sdl || !sdl.dicegameAudioNode) return;
    sdl.dicegameAudioNode.onaudioprocess = null;
    sdl.dicegameAudioNode.disconnect();
    sdl.dicegameAudioNode = null;
});

}  // namespace

int WebAudioOutput::Open(AudioMixer& mixer, int channels) {
    Block().assign(static_cast<std::size_t>(kFrames * channels), 0.0F);
    return dicegame_audio_open(&mixer, Block().data(), kFrames, channels);
}

void WebAudioOutput::Resume() { dicegame_audio_resume(); }

void WebAudioOutput::Close() { dicegame_audio_close(); }

}  // namespace engine

// Called by the page's audio processor for each block it plays.
extern "C" EMSCRIPTEN_KEEPALIVE void dicegame_audio_mix(void* mixer, float* out, int frames) {
    static_cast<engine::AudioMixer*>(mixer)->Mix(out, frames);
}

#endif
