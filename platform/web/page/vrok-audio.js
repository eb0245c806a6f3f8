// The show's sound device in the page: what the program's sound output
// (platform/sound/AudioOutWebAudio.cpp) opens as Module.vrokAudio. The
// program renders 16-bit stereo blocks on the main thread
// (Module._vrokAudioRender); the device plays them and says how many
// frames the listener has heard, by the output's own clock, latency
// included.
//
// Two kinds, the same to the program:
// - a worklet (vrok-audio-worklet.js) fed half a second ahead, so that a
//   slow frame of the picture never starves the sound; where the browser
//   offers AudioWorklet (a secure context: https or a local address);
// - otherwise a script node, which asks the main thread for each block in
//   turn.
// A context that is still not running four seconds after the click is an
// output that will not start (Firefox without a sound server): the device
// then opens, but refuses to play, so the show runs on its silent clock as
// it does wherever its tune cannot start.
"use strict";

window.VrokAudio = (function () {
  const kAhead = 0.5; // seconds the worklet is fed ahead of what it plays
  const kBlock = 2048; // frames the main thread renders at a time for it
  const kReports = 64; // played reports kept
  // ms after the click for the output to run: Firefox takes 1.3 to 1.5 s
  // to start a context's output on a busy machine, Chromium and WebKit a
  // few ms.
  const kStartWithin = 4000;
  // ms between readings of the output's timestamp and latency.
  const kReadEvery = 250;
  // NOTE: Firefox answers outputLatency, and getOutputTimestamp, which it
  // derives from it, with a synchronous call into its sound output that
  // can deadlock the page for minutes (Firefox ESR 153 with PulseAudio:
  // one show in eight on a busy machine, even when first asked a second
  // after the tune started). Firefox is never asked: its clock is
  // currentTime less kUnknownLatency and its base latency, which keeps
  // within 30 ms of the sound heard through PulseAudio here.
  const kAsksOutput = !("mozInnerScreenX" in window);
  // ms a timestamp may be ahead of performance.now(): Chromium's come to
  // within a rounding of it.
  const kStampSlack = 20;
  // s of output latency taken where the context reports none (WebKit,
  // Safari) or is not asked (Firefox): a typical system output's;
  // WebKitGTK on PulseAudio has about 65 ms, CoreAudio 10 to 20.
  const kUnknownLatency = 0.04;

  // The output's clock: the context time of the sample leaving the output
  // now, in seconds; it never goes back. An output timestamp is taken while
  // it is plausible (its performanceTime not ahead of performance.now(),
  // its contextTime not past currentTime, both moving forward); the first
  // that is not (WebKit's performanceTime runs ahead at twice the pace)
  // leaves this context on currentTime less the latency it reports.
  function outputClock(context) {
    let stamps = kAsksOutput && typeof context.getOutputTimestamp === "function";
    let stamp = null; // {contextTime, performanceTime}, the last taken
    let latency = kUnknownLatency + (context.baseLatency || 0); // s, from the last reading
    let readAt = -Infinity;
    let last = 0;

    function plausible(next, now) {
      if (!(next.performanceTime > 0) || next.performanceTime > now + kStampSlack || next.contextTime > context.currentTime) return false;
      return !stamp || (next.contextTime >= stamp.contextTime && next.performanceTime >= stamp.performanceTime);
    }

    function read(now) {
      readAt = now;
      if (stamps) {
        const next = context.getOutputTimestamp();
        if (plausible(next, now)) {
          stamp = { contextTime: next.contextTime, performanceTime: next.performanceTime };
          return;
        }
        // Before the output runs, every engine's stamp is still zero.
        if (context.state === "running" && next.performanceTime > 0) stamps = false;
        stamp = null;
      }
      if (kAsksOutput) latency = (context.outputLatency > 0 ? context.outputLatency : kUnknownLatency) + (context.baseLatency || 0);
    }

    const clock = function () {
      const now = performance.now();
      if (now - readAt >= kReadEvery) read(now);
      let time = stamp
        ? Math.min(context.currentTime, stamp.contextTime + (now - stamp.performanceTime) / 1000)
        : context.currentTime - latency;
      if (time < last) time = last;
      last = time;
      return time;
    };
    return clock;
  }

  // `frames` stereo frames from the program, as two float channels.
  function render(module, frames) {
    const left = new Float32Array(frames);
    const right = new Float32Array(frames);
    const at = module._vrokAudioRender(frames) >> 1;
    const pcm = module.HEAP16;
    for (let i = 0; i < frames; ++i) {
      left[i] = pcm[at + 2 * i] / 32768;
      right[i] = pcm[at + 2 * i + 1] / 32768;
    }
    return { left, right };
  }

  function workletDevice(context, clock) {
    let node = null;
    let handed = 0; // frames handed since play(true)
    let reports = []; // {frame, before, filled, frames}, oldest first
    const device = {
      module: null,
      kind: "worklet",
      open() {
        if (!node) {
          node = new AudioWorkletNode(context, "vrok-feed", {
            numberOfInputs: 0,
            numberOfOutputs: 1,
            outputChannelCount: [2],
          });
          node.port.onmessage = (event) => receive(event.data);
          node.connect(context.destination);
        }
        return context.sampleRate;
      },
      play(on) {
        handed = 0;
        reports = [];
        node.port.postMessage({ type: "play", on, low: Math.round((kAhead * context.sampleRate) / 2) });
        if (on) feed(0);
        return true;
      },
      close() {
        if (!node) return;
        node.port.onmessage = null;
        node.port.postMessage({ type: "play", on: false, low: 0 });
        node.disconnect();
        node = null;
      },
      heardFrames() {
        const now = clock() * context.sampleRate;
        let heard = 0;
        for (const report of reports) {
          if (report.frame > now) break;
          // Played on without a gap since the report, unless the report
          // is of a gap (a gap is reported in the quantum it happens).
          const since = Math.floor(now - report.frame);
          heard = report.before + (report.filled < report.frames ? Math.min(since, report.filled) : since);
        }
        return Math.min(heard, handed);
      },
    };

    function feed(queued) {
      const module = device.module;
      if (!node || !module || !module._vrokAudioRender) return;
      const target = kAhead * context.sampleRate;
      for (; queued < target; queued += kBlock) {
        const block = render(module, kBlock);
        node.port.postMessage({ type: "block", left: block.left, right: block.right }, [
          block.left.buffer,
          block.right.buffer,
        ]);
        handed += kBlock;
      }
    }

    function receive(message) {
      if (message.type === "need") {
        feed(message.queued);
      } else if (message.type === "played") {
        reports.push(message);
        if (reports.length > kReports) reports.shift();
      }
    }
    return device;
  }

  function scriptDevice(context, clock) {
    let node = null;
    let playing = false;
    let handed = 0;
    let blocks = []; // {time, start, frames}: when each handed block sounds
    const device = {
      module: null,
      kind: "script",
      open(rate, frames) {
        if (!node) {
          node = context.createScriptProcessor(frames, 0, 2);
          node.onaudioprocess = fill;
          node.connect(context.destination);
        }
        return context.sampleRate;
      },
      play(on) {
        handed = 0;
        blocks = [];
        playing = on;
        return true;
      },
      close() {
        playing = false;
        if (!node) return;
        node.onaudioprocess = null;
        node.disconnect();
        node = null;
      },
      heardFrames() {
        const now = clock();
        let heard = 0;
        for (const block of blocks) {
          if (block.time > now) break;
          heard = block.start + Math.min(block.frames, Math.floor((now - block.time) * context.sampleRate));
        }
        return heard;
      },
    };

    function fill(event) {
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      const frames = left.length;
      const module = device.module;
      // Events the main thread answers too late (after a long task, such as
      // building the scenes) come in a burst with times already past: the
      // show starts with the first block that will sound when it says.
      const late = handed === 0 && event.playbackTime < context.currentTime;
      if (!playing || late || !module || !module._vrokAudioRender) {
        left.fill(0);
        right.fill(0);
        return;
      }
      const block = render(module, frames);
      left.set(block.left);
      right.set(block.right);
      // A block handed late sounds no earlier than now, and never before
      // the block ahead of it has played out: the clock cannot outrun the
      // output when the main thread falls behind.
      const last = blocks[blocks.length - 1];
      const after = last ? last.time + last.frames / context.sampleRate : 0;
      blocks.push({ time: Math.max(event.playbackTime, context.currentTime, after), start: handed, frames });
      handed += frames;
      if (blocks.length > 16) blocks.shift();
    }
    return device;
  }

  // An output that never started: it opens at the context's rate, so that
  // the tune loads as it would, but it plays nothing.
  function soundlessDevice(context) {
    return {
      module: null,
      kind: "none",
      soundless: true,
      open: () => context.sampleRate,
      play: (on) => !on,
      close() {},
      heardFrames: () => 0,
    };
  }

  // The context: made or resumed inside the click that starts a show, as
  // browsers require before a page makes sound (Safari only within the
  // handler itself). The tune's timing is exact at 44100 Hz, so the
  // context is asked for that rate.
  let context = null;
  let clock = null;
  let workletLoaded = null;

  function start() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return null;
    if (!context) {
      try {
        context = new Context({ sampleRate: 44100, latencyHint: "playback" });
      } catch (e) {
        context = new Context();
      }
      clock = outputClock(context);
      // The single-file page holds the worklet (packaging/web/vrok-embedded.js).
      const worklet = window.vrokEmbedded
        ? window.vrokEmbedded.scriptAddress("vrok-audio-worklet.js")
        : Promise.resolve("vrok-audio-worklet.js");
      workletLoaded = context.audioWorklet
        ? worklet.then((address) => context.audioWorklet.addModule(address)).then(
            () => true,
            () => false,
          )
        : Promise.resolve(false);
    }
    const resumed = context.resume();
    if (resumed && resumed.catch) resumed.catch(() => {});
    return context;
  }

  // Resolves once the context runs, or `deadline` (performance.now()) has
  // passed; whether it runs.
  async function running(deadline) {
    while (context.state !== "running" && performance.now() < deadline)
      await new Promise((resolve) => setTimeout(resolve, 20));
    return context.state === "running";
  }

  return {
    // Starts the context; called inside the click. Resolves to a fresh
    // device for one show (null without Web Audio), soundless when the
    // output has not started four seconds after the click.
    async device() {
      const clicked = performance.now();
      if (!start()) return null;
      // A worklet still loading by then is not waited for: the script
      // node plays this show.
      const late = new Promise((resolve) => setTimeout(() => resolve(false), Math.max(0, clicked + kStartWithin - performance.now())));
      const worklet = await Promise.race([workletLoaded, late]);
      if (!(await running(clicked + kStartWithin))) return soundlessDevice(context);
      return worklet ? workletDevice(context, clock) : scriptDevice(context, clock);
    },
    // The output's clock in ms, for tests; null before any sound.
    outputMs() {
      return clock ? clock() * 1000 : null;
    },
  };
})();
