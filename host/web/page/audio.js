// The beep: the runtime's tone, the same samples that the desktop plays, through the browser's
// audio. Audio may start only from a user's gesture, so the first key or tap makes the context;
// it runs only while a tone plays and for a moment after, since a running context keeps the
// browser's audio threads busy (a few per cent of a core) even in silence.

// The context rests this long after its last tone.
const kAudioRestMs = 1000;

// A promise for what an audio call gives back: old WebKit's resume and suspend give none.
function settled(result) {
  return result && result.then ? result : Promise.resolve();
}

// The page's sound; `muted()` says whether the learner switched it off.
export function makeAudio(muted) {
  let audio = null;
  // Whether a gesture has let the audio context run once: from then on it may be resumed for a
  // beep without one.
  let audioAllowed = false;
  let audioRestTimer = 0;
  let tonesPlaying = 0;
  // The beep as the C++ host hands it over (samples from -1 to 1, and their rate), and as a
  // buffer of the audio context once there is one.
  let toneSamples = null;
  let toneRateHz = 0;
  let toneBuffer = null;

  // Suspends the context once no tone has played for kAudioRestMs.
  function restAudio() {
    clearTimeout(audioRestTimer);
    audioRestTimer = setTimeout(() => {
      if (tonesPlaying === 0 && audio.state === 'running') {
        settled(audio.suspend()).catch(() => {});
      }
    }, kAudioRestMs);
  }

  function playTone() {
    if (toneSamples === null || toneSamples.length === 0) return;
    if (toneBuffer === null) {
      toneBuffer = audio.createBuffer(1, toneSamples.length, toneRateHz);
      // (WebKit before Safari 14.1 has no copyToChannel; getChannelData is everywhere.)
      toneBuffer.getChannelData(0).set(toneSamples);
    }
    clearTimeout(audioRestTimer);
    // A resting context holds the tone from its start until it runs again, a few ms on.
    if (audio.state !== 'running') settled(audio.resume()).catch(() => {});
    const source = audio.createBufferSource();
    source.buffer = toneBuffer;
    source.connect(audio.destination);
    ++tonesPlaying;
    source.onended = () => {
      --tonesPlaying;
      restAudio();
    };
    source.start();
  }

  return {
    // A gesture: makes and resumes the context. One that stopped later is resumed at the next
    // gesture too: WebKit on an iPad leaves it "interrupted" after a call or another app took the
    // sound, and "suspended" after the page was in the background. Either way it runs only for
    // a moment, then rests until a tone.
    unlock() {
      if (audio === null) {
        const AudioContextClass = window.AudioContext || window.webkitAudioContext;
        if (!AudioContextClass) return;
        try {
          audio = new AudioContextClass();
        } catch (e) {
          return;
        }
      }
      if (audio.state === 'closed') return;
      if (audio.state === 'running') {
        audioAllowed = true;
        restAudio();
        return;
      }
      settled(audio.resume()).then(() => {
        audioAllowed = true;
        restAudio();
      }, () => {});
    },

    // Takes the beep's samples (a Float32Array from -1 to 1) and their rate.
    setTone(samples, rateHz) {
      toneSamples = samples;
      toneRateHz = rateHz;
      toneBuffer = null;
    },

    beep() {
      // Before the first key or tap there is no sound to be had: the beep is skipped. The tone is
      // made once the drill has put its next frame on the canvas, not before.
      if (audio === null || !audioAllowed || muted()) return;
      queueMicrotask(playTone);
    },
  };
}
