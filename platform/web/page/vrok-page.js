// The page of Vrok Demosystem: downloads the program and its two files,
// offers the settings dialog as a start panel, and runs the show in a
// canvas. Each show (and each still frame) is a fresh instance of the
// program, made from the one compiled module, with the files in its memory
// file system: a run starts as cleanly as a process does.
//
// index.html?time=MS[&size=WxH] skips the panel and the sound and draws the
// show at music time MS on the silent clock; once that frame is on the
// canvas, document.body.dataset.frame is "ready" ("failed" when the show
// did not start or the address is not usable).
"use strict";

(function () {
  const kShowEnd = 122000;
  const kMaxEdge = 8192;
  const kDataFiles = ["ridazu.rar", "zavora.xm"];

  const manifest = JSON.parse(document.getElementById("vrok-files").textContent);
  const panel = document.getElementById("panel");
  const stage = document.getElementById("stage");
  const downloadBox = document.getElementById("download");
  const messageBox = document.getElementById("message");
  const logLine = document.getElementById("log");
  const fullscreenButton = document.getElementById("fullscreen-toggle");

  // ---- Downloads, with one bar for the bytes received of all files. ----

  const received = {};
  const expected = manifest.reduce((sum, file) => sum + file.bytes, 0);

  function showProgress() {
    const got = Object.values(received).reduce((a, b) => a + b, 0);
    const share = expected > 0 ? Math.min(1, got / expected) : 1;
    downloadBox.querySelector(".fill").style.width = (share * 100).toFixed(1) + "%";
    downloadBox.querySelector(".label").textContent =
      "Downloading: " + (got / 1048576).toFixed(1) + " of " + (expected / 1048576).toFixed(1) + " MB";
  }

  // The whole file, or null when the server has none (the program then
  // reports the missing file as it would on a desktop).
  async function download(name) {
    received[name] = 0;
    let response;
    try {
      // The single-file page holds its files (packaging/web/vrok-embedded.js).
      response = (window.vrokEmbedded && window.vrokEmbedded.response(name)) || (await fetch(name));
    } catch (e) {
      return null;
    }
    if (!response.ok) return null;
    const chunks = [];
    let length = 0;
    if (response.body && response.body.getReader) {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        length += value.length;
        received[name] = length;
        showProgress();
      }
    } else {
      const whole = new Uint8Array(await response.arrayBuffer());
      chunks.push(whole);
      length = whole.length;
      received[name] = length;
      showProgress();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // The program's script defines createVrok; it loads beside the files, or
  // from the single-file page itself.
  const programReady = new Promise((resolve, reject) => {
    const script = document.createElement("script");
    script.async = true;
    script.addEventListener("load", () => resolve());
    script.addEventListener("error", () => reject(new Error("cannot load vrok.js")));
    const address = window.vrokEmbedded ? window.vrokEmbedded.scriptAddress("vrok.js") : Promise.resolve("vrok.js");
    address.then((src) => {
      script.src = src;
      document.head.appendChild(script);
    }, reject);
  });

  let downloads = null;

  function startDownloads() {
    if (downloads) return downloads;
    downloadBox.hidden = false;
    showProgress();
    downloads = (async () => {
      const [wasmBytes, ...data] = await Promise.all(["vrok.wasm", ...kDataFiles].map(download));
      if (!wasmBytes) throw new Error("cannot download vrok.wasm");
      const files = { wasm: await WebAssembly.compile(wasmBytes) };
      kDataFiles.forEach((name, i) => (files[name] = data[i]));
      await programReady;
      downloadBox.hidden = true;
      return files;
    })();
    downloads.catch((e) => pageFailed(e.message));
    return downloads;
  }

  // ---- Fullscreen: the stage, with the canvas scaled to fit. ----

  function setFullscreen(on) {
    const now = document.fullscreenElement === stage;
    if (on && !now && stage.requestFullscreen) {
      stage
        .requestFullscreen()
        .then(() => {
          // Escape then reaches the show, as on a desktop; holding it
          // still leaves fullscreen.
          if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(["Escape"]).catch(() => {});
        })
        .catch(() => {});
    } else if (!on && document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    }
  }

  // ---- Runs. ----

  let current = null; // {module, canvas, audio}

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
      messageBox.hidden = false;
      document.body.dataset.message = text;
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
      return;
    }
    const canvas = document.createElement("canvas");
    canvas.id = "vrok-canvas";
    canvas.addEventListener("contextmenu", (event) => event.preventDefault());
    stage.replaceChildren(canvas);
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
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => pageFailed("the show stopped: " + what),
    };
    if (audio) audio.module = module;
    current = { module, canvas, audio, request, started: request.started };
    fullscreenButton.hidden = request.still;
    window.createVrok(module);
  }

  function endRun() {
    if (!current) return;
    if (current.audio) current.audio.close();
    current = null;
    setFullscreen(false);
    fullscreenButton.hidden = true;
    stage.replaceChildren();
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

  function pageFailed(text) {
    endRun();
    pageHooks.message("error", text);
    if (stillRequest) pageHooks.stillFailed();
    else showPanel();
  }

  // For tests and the curious: the show's music clock beside the audio
  // output's, in ms; null while no show runs.
  window.vrokClocks = () => {
    if (!current || current.request.still || !current.module._vrokMusicTime) return null;
    return {
      music: current.module._vrokMusicTime() >>> 0,
      output: window.VrokAudio.outputMs(),
    };
  };

  // After a still frame: draws another music time to the end, for the
  // benchmark; false when there is no still.
  window.vrokStillPass = (ms) => !!(current && current.request.still && current.module._vrokStillPass(ms >>> 0));

  // ---- The panel. ----

  function showPanel() {
    panel.hidden = false;
    panel.classList.remove("left");
    document.getElementById("treat").focus();
  }

  function treat() {
    const form = panel.elements;
    // The sound and fullscreen must be asked for inside the click itself.
    const audio = window.VrokAudio.device();
    if (form.fullscreen.checked) setFullscreen(true);
    panel.hidden = true;
    messageBox.hidden = true;
    delete document.body.dataset.message;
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

  if (stillRequest) {
    document.body.classList.add("still");
    panel.hidden = true;
    if (stillRequest.error) {
      pageHooks.message("error", stillRequest.error);
      panel.hidden = false;
      document.body.dataset.frame = "failed";
    } else {
      startRun({ still: true, time: stillRequest.time, width: stillRequest.width, height: stillRequest.height }, null);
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
    fullscreenButton.addEventListener("click", () => {
      if (current && current.module._vrokAltEnter) current.module._vrokAltEnter();
    });
    showPanel();
  }
})();
