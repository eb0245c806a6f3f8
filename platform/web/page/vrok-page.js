// The page of Vrok Demosystem: downloads the program and its two files,
// offers the settings dialog as a start panel, and runs the show in a
// canvas. Each show (and each still frame) is a fresh instance of the
// program, made from the one compiled module, with the files in its memory
// file system: a run starts as cleanly as a process does.
//
// index.html?time=MS[&size=WxH] skips the panel and the sound and draws the
// show at music time MS on the silent clock; once that frame is on the
// canvas, document.body.dataset.frame is "ready" ("failed" when the show
// did not start, a download failed, or the address is not usable). While a
// show plays, document.body.dataset.sound is the sound device's kind:
// "worklet", "script" (a script node) or "none" (no sound output).
"use strict";

(function () {
  const kShowEnd = 122000;
  const kMaxEdge = 8192;
  const kDataFiles = ["ridazu.rar", "zavora.xm"];
  const kStallMs = 20000; // a download that receives nothing this long fails
  const kControlsMs = 3000; // the show's buttons fade this long after a touch
  const kEscape = 27;
  const kSpace = 32;

  const manifest = JSON.parse(document.getElementById("vrok-files").textContent);
  const panel = document.getElementById("panel");
  const stage = document.getElementById("stage");
  const controls = document.getElementById("controls");
  const downloadBox = document.getElementById("download");
  const messageBox = document.getElementById("message");
  const retryButton = document.getElementById("retry");
  const logLine = document.getElementById("log");

  // ---- Downloads, with one bar for the bytes received of all files. ----

  const received = {};
  const expected = manifest.reduce((sum, file) => sum + file.bytes, 0);
  const fetched = {}; // name: a promise of its bytes (null: not on the server)

  function megabytes(bytes) {
    return (bytes / 1048576).toFixed(1);
  }

  function showProgress() {
    const got = Object.values(received).reduce((a, b) => a + b, 0);
    const share = expected > 0 ? Math.min(1, got / expected) : 1;
    downloadBox.querySelector(".fill").style.width = (share * 100).toFixed(1) + "%";
    downloadBox.querySelector(".label").textContent =
      "Downloading: " + megabytes(got) + " of " + megabytes(expected) + " MB";
  }

  function downloadError(name, why) {
    return new Error("cannot download " + name + ": " + why);
  }

  // The whole file; null for a data file the server does not have (the
  // program then reports it missing, as on a desktop). Rejects with a
  // message that names the file when the download fails or stalls.
  async function download(name) {
    received[name] = 0;
    const size = (manifest.find((file) => file.name === name) || { bytes: 0 }).bytes;
    const sofar = () => "after " + megabytes(received[name]) + " of " + megabytes(size) + " MB";
    const controller = typeof AbortController === "function" ? new AbortController() : null;
    let stalled = false;
    let timer = 0;
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        stalled = true;
        if (controller) controller.abort();
      }, kStallMs);
    };
    const stalledText = () => "nothing arrived for " + kStallMs / 1000 + " s " + sofar();
    // The single-file page holds its files (packaging/web/vrok-embedded.js).
    const embedded = !!(window.vrokEmbedded && window.vrokEmbedded.has(name));
    const unpackError = (e) => downloadError(name, "the page's own copy does not unpack (" + e.message + ")");
    watch();
    try {
      let response;
      try {
        response = embedded ? window.vrokEmbedded.response(name) : await fetch(name, controller ? { signal: controller.signal } : {});
      } catch (e) {
        throw embedded ? unpackError(e) : downloadError(name, stalled ? stalledText() : "no connection to the server");
      }
      if ((response.status === 404 || response.status === 410) && kDataFiles.includes(name)) return null;
      if (!response.ok) throw downloadError(name, ("the server answered " + response.status + " " + response.statusText).trim());
      const chunks = [];
      let length = 0;
      try {
        if (response.body && response.body.getReader) {
          const reader = response.body.getReader();
          for (;;) {
            const { done, value } = await reader.read();
            if (done) break;
            watch();
            chunks.push(value);
            length += value.length;
            received[name] = length;
            showProgress();
          }
        } else {
          chunks.push(new Uint8Array(await response.arrayBuffer()));
          length = chunks[0].length;
          received[name] = length;
          showProgress();
        }
      } catch (e) {
        throw embedded ? unpackError(e) : downloadError(name, stalled ? stalledText() : "the connection closed " + sofar());
      }
      const bytes = new Uint8Array(length);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      return bytes;
    } finally {
      clearTimeout(timer);
    }
  }

  // Each file once; a failed one again on the next try.
  function fetchOnce(name) {
    if (!fetched[name]) {
      fetched[name] = download(name);
      fetched[name].catch(() => delete fetched[name]);
    }
    return fetched[name];
  }

  // The program's script defines createVrok; it loads beside the files, or
  // from the single-file page itself.
  let programLoaded = null;
  function loadProgram() {
    if (!programLoaded) {
      programLoaded = new Promise((resolve, reject) => {
        const script = document.createElement("script");
        script.async = true;
        script.addEventListener("load", () => resolve());
        script.addEventListener("error", () => {
          script.remove();
          programLoaded = null;
          reject(downloadError("vrok.js", "the server did not send it"));
        });
        const address = window.vrokEmbedded ? window.vrokEmbedded.scriptAddress("vrok.js") : Promise.resolve("vrok.js");
        address.then((src) => {
          script.src = src;
          document.head.appendChild(script);
        }, (e) => {
          programLoaded = null;
          reject(e);
        });
      });
    }
    return programLoaded;
  }

  let downloads = null; // while the files download
  let compiled = null; // the files, once in

  // Resolves to the files; a failure is shown with its message and the
  // offer to try again, and the next call tries again.
  function startDownloads() {
    if (compiled) return Promise.resolve(compiled);
    if (downloads) return downloads;
    downloadBox.hidden = false;
    showProgress();
    downloads = (async () => {
      const program = loadProgram();
      const [wasmBytes, ...data] = await Promise.all(["vrok.wasm", ...kDataFiles].map(fetchOnce));
      const files = { wasm: await WebAssembly.compile(wasmBytes) };
      kDataFiles.forEach((name, i) => (files[name] = data[i]));
      await program;
      return files;
    })();
    downloads.then(
      (files) => {
        compiled = files;
        downloads = null;
        downloadBox.hidden = true;
      },
      (e) => {
        downloads = null;
        downloadBox.hidden = true;
        pageFailed(e.message, true);
      },
    );
    return downloads;
  }

  // ---- Fullscreen: the stage, with the canvas scaled to fit. ----

  // Safari before 16.4 and on the iPad names it webkit...; an iPhone has
  // no element fullscreen at all, and the canvas just fills the window.
  const fullscreen = {
    supported:
      !!(document.fullscreenEnabled || document.webkitFullscreenEnabled) &&
      !!(stage.requestFullscreen || stage.webkitRequestFullscreen),
    element: () => document.fullscreenElement || document.webkitFullscreenElement || null,
    request: () => Promise.resolve(stage.requestFullscreen ? stage.requestFullscreen() : stage.webkitRequestFullscreen()),
    exit: () => Promise.resolve(document.exitFullscreen ? document.exitFullscreen() : document.webkitExitFullscreen()),
  };
  let leaving = false; // the page itself left fullscreen

  function setFullscreen(on) {
    const now = fullscreen.element() === stage;
    if (on && !now && fullscreen.supported) {
      fullscreen
        .request()
        .then(() => {
          // Escape then reaches the show, as on a desktop; holding it
          // still leaves fullscreen.
          if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(["Escape"]).catch(() => {});
        })
        .catch(() => {});
    } else if (!on && fullscreen.element()) {
      leaving = true;
      fullscreen.exit().catch(() => (leaving = false));
    }
  }

  // Where the browser keeps Escape for itself (Firefox, WebKit), its first
  // press leaves fullscreen and never reaches the page: fullscreen left by
  // the browser while the show plays ends the show, as Escape does.
  function fullscreenChanged() {
    if (fullscreen.element()) return;
    const ours = leaving;
    leaving = false;
    if (!ours && current && current.playing) pressKey(kEscape);
  }
  document.addEventListener("fullscreenchange", fullscreenChanged);
  document.addEventListener("webkitfullscreenchange", fullscreenChanged);

  // ---- The show's buttons: shown by a tap on the picture or a move of
  // the mouse, inside the stage so that they stay in fullscreen. ----

  let controlsTimer = 0;

  function showControls(shown) {
    clearTimeout(controlsTimer);
    controls.classList.toggle("shown", shown);
    if (shown) {
      controls.hidden = false;
      controlsTimer = setTimeout(() => showControls(false), kControlsMs);
    }
  }

  function pressKey(virtualKey) {
    if (current && current.ready) current.module._vrokPressKey(virtualKey);
  }

  stage.addEventListener("pointerdown", (event) => {
    if (!current || current.request.still || controls.contains(event.target)) return;
    if (event.pointerType !== "mouse") showControls(!controls.classList.contains("shown"));
  });
  stage.addEventListener("pointermove", (event) => {
    if (current && !current.request.still && event.pointerType === "mouse") showControls(true);
  });
  controls.addEventListener("click", (event) => {
    const button = event.target.closest("button");
    if (!button || !current) return;
    showControls(true);
    if (button.id === "control-end") pressKey(kEscape);
    else if (button.id === "control-screenshot") pressKey(kSpace);
    else if (button.id === "control-fullscreen" && current.ready) current.module._vrokAltEnter();
  });

  // ---- Runs. ----

  let current = null; // {module, canvas, audio, request, started, playing}

  const pageHooks = {
    fullscreen: setFullscreen,
    cursor(shown) {
      stage.style.cursor = shown ? "" : "none";
    },
    canvasSize(width, height) {
      if (!current) return;
      current.canvas.width = width;
      current.canvas.height = height;
    },
    message(caption, text) {
      messageBox.querySelector(".caption").textContent = caption;
      messageBox.querySelector(".text").textContent = text;
      messageBox.querySelector(".hint").hidden = !(current && current.noWebGL);
      retryButton.hidden = true;
      messageBox.hidden = false;
      document.body.dataset.message = text;
    },
    noWebGL() {
      if (current) current.noWebGL = true;
    },
    screenshot(name, rgb, width, height) {
      savePng(name.replace(/\.raw$/, ".png"), rgb, width, height);
    },
    ended(logText) {
      endRun();
      logLine.textContent = logText ? "log.txt: " + logText : "";
      logLine.hidden = !logText;
      showPanel();
    },
    playing() {
      if (!current) return;
      current.playing = true;
      if (current.audio) document.body.dataset.sound = current.audio.kind;
      if (current.audio && current.audio.soundless) document.getElementById("soundless").hidden = false;
      // From the click on Treat to the show's first frame on the screen.
      requestAnimationFrame(() => {
        if (current && current.started !== undefined)
          document.body.dataset.startupMs = (performance.now() - current.started).toFixed(0);
      });
    },
    stillReady() {
      // On the canvas once the browser has drawn the frame it is in.
      requestAnimationFrame(() => (document.body.dataset.frame = "ready"));
    },
    stillFailed() {
      document.body.dataset.frame = "failed";
    },
  };

  // `audioReady` resolves to the show's sound device (vrok-audio.js), or
  // null for a still or where there is no Web Audio.
  async function startRun(request, audioReady) {
    let files;
    let audio;
    try {
      files = await startDownloads();
      audio = await audioReady;
    } catch (e) {
      return; // shown by startDownloads
    }
    const canvas = document.createElement("canvas");
    canvas.id = "vrok-canvas";
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    stage.prepend(canvas);
    stage.hidden = false;
    const module = {
      canvas,
      vrokRequest: request,
      vrokPage: pageHooks,
      vrokAudio: audio,
      instantiateWasm(imports, done) {
        WebAssembly.instantiate(files.wasm, imports).then((instance) => done(instance, files.wasm));
        return {};
      },
      preRun: [
        () => {
          for (const name of kDataFiles) if (files[name]) module.FS.writeFile("/" + name, files[name]);
        },
      ],
      onRuntimeInitialized: () => {
        if (current && current.module === module) current.ready = true;
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => pageFailed("the show stopped: " + what),
    };
    if (audio) audio.module = module;
    // `ready` once the program's functions can be called.
    current = { module, canvas, audio, request, started: request.started, ready: false, playing: false, noWebGL: false };
    document.getElementById("control-fullscreen").hidden = !fullscreen.supported;
    window.createVrok(module);
  }

  function endRun() {
    if (!current) return;
    if (current.audio) current.audio.close();
    current = null;
    setFullscreen(false);
    showControls(false);
    controls.hidden = true;
    document.getElementById("soundless").hidden = true;
    delete document.body.dataset.sound;
    stage.querySelector("canvas")?.remove();
    stage.hidden = true;
    stage.style.cursor = "";
  }

  function savePng(name, rgb, width, height) {
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d");
    const image = context.createImageData(width, height);
    // Raw screenshots hold the bottom row first.
    for (let y = 0; y < height; ++y) {
      const from = (height - 1 - y) * width * 3;
      const to = y * width * 4;
      for (let x = 0; x < width; ++x) {
        image.data[to + 4 * x] = rgb[from + 3 * x];
        image.data[to + 4 * x + 1] = rgb[from + 3 * x + 1];
        image.data[to + 4 * x + 2] = rgb[from + 3 * x + 2];
        image.data[to + 4 * x + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0);
    canvas.toBlob((blob) => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      document.body.dataset.screenshots = String((Number(document.body.dataset.screenshots) || 0) + 1);
    }, "image/png");
  }

  // A failure outside the show: its message on the panel; a download's
  // with the offer to try again.
  function pageFailed(text, canRetry = false) {
    endRun();
    pageHooks.message("error", text);
    retryButton.hidden = !canRetry;
    panel.hidden = false;
    if (stillRequest) pageHooks.stillFailed();
    else showPanel();
    if (canRetry) retryButton.focus();
  }

  function retry() {
    messageBox.hidden = true;
    delete document.body.dataset.message;
    if (stillRequest) {
      panel.hidden = true;
      delete document.body.dataset.frame;
      startStill();
    } else {
      startDownloads();
      document.getElementById("treat").focus();
    }
  }
  retryButton.addEventListener("click", retry);

  // For tests and the curious: the show's music clock beside the audio
  // output's, in ms; null while no show runs.
  window.vrokClocks = () => {
    if (!current || current.request.still || !current.ready) return null;
    return {
      music: current.module._vrokMusicTime() >>> 0,
      output: window.VrokAudio.outputMs(),
    };
  };

  // After a still frame: draws another music time to the end, for the
  // benchmark; false when there is no still.
  window.vrokStillPass = (ms) => !!(current && current.ready && current.request.still && current.module._vrokStillPass(ms >>> 0));

  // ---- The panel. ----

  function showPanel() {
    panel.hidden = false;
    panel.classList.remove("left");
    document.getElementById("treat").focus();
  }

  // Also after a failed download: the files are asked for again, and the
  // show starts once they are in.
  function treat() {
    const form = panel.elements;
    // The sound and fullscreen must be asked for inside the click itself.
    const audio = window.VrokAudio.device();
    if (form.fullscreen.checked) setFullscreen(true);
    panel.hidden = true;
    messageBox.hidden = true;
    delete document.body.dataset.message;
    delete document.body.dataset.sound;
    startRun(
      {
        still: false,
        started: performance.now(),
        depthControl: Number(form.depth.value),
        resolutionControl: Number(form.resolution.value),
        fullscreen: form.fullscreen.checked,
      },
      audio,
    );
  }

  function trick() {
    panel.classList.add("left");
    document.getElementById("left").hidden = false;
  }

  // ?time=MS[&size=WxH]: the asked still, or null; {error} when unusable.
  function parseStill(params) {
    if (!params.has("time")) return null;
    const time = params.get("time");
    if (!/^[0-9]{1,6}$/.test(time) || Number(time) >= kShowEnd)
      return { error: "bad time (0 to " + (kShowEnd - 1) + " ms): " + time };
    let width = 640;
    let height = 480;
    if (params.has("size")) {
      const size = /^([0-9]{1,5})x([0-9]{1,5})$/.exec(params.get("size"));
      if (!size || +size[1] < 1 || +size[2] < 1 || +size[1] > kMaxEdge || +size[2] > kMaxEdge)
        return { error: "bad size (WxH, 1 to " + kMaxEdge + " each): " + params.get("size") };
      width = +size[1];
      height = +size[2];
    }
    return { time: Number(time), width, height };
  }

  const stillRequest = parseStill(new URLSearchParams(location.search));

  function startStill() {
    startRun({ still: true, time: stillRequest.time, width: stillRequest.width, height: stillRequest.height }, null);
  }

  if (stillRequest) {
    document.body.classList.add("still");
    panel.hidden = true;
    if (stillRequest.error) {
      pageHooks.message("error", stillRequest.error);
      panel.hidden = false;
      document.body.dataset.frame = "failed";
    } else {
      startStill();
    }
  } else {
    startDownloads();
    panel.addEventListener("submit", (event) => {
      event.preventDefault();
      treat();
    });
    document.getElementById("trick").addEventListener("click", trick);
    panel.addEventListener("keydown", (event) => {
      if (event.key === "Escape" && !panel.classList.contains("left")) trick();
    });
    document.getElementById("again").addEventListener("click", (event) => {
      event.preventDefault();
      document.getElementById("left").hidden = true;
      showPanel();
    });
    showPanel();
  }
})();
