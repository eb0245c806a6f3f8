// A PulseAudio daemon of our own with one null sink, which plays in real
// time, and a recorder of what it plays: the sound a listener would hear,
// against which the page's music clock is measured. The daemon runs in a
// fresh runtime folder, loads nothing but the sink and its socket, and is
// ended by its id.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import path from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

export const kRate = 44100;

const epochMs = () => performance.timeOrigin + performance.now();


// Resolves to {env, record(), close()}; `env` points a client at the sink.
export async function startSink() {
  const folder = mkdtempSync("/tmp/vrok-pulse-");
  writeFileSync(path.join(folder, "client.conf"), "autospawn = no\n");
  const daemonEnv = { ...process.env, XDG_RUNTIME_DIR: folder, HOME: folder };
  delete daemonEnv.DISPLAY;
  const daemon = spawn(
    "pulseaudio",
    [
      "-n",
      "--daemonize=no",
      "--use-pid-file=no",
      "--exit-idle-time=-1",
      `--log-target=file:${path.join(folder, "log")}`,
      `--load=module-null-sink sink_name=vrok_null rate=${kRate} channels=2 format=s16le`,
      "--load=module-native-protocol-unix auth-anonymous=1",
    ],
    { env: daemonEnv, stdio: "ignore" },
  );
  const exited = new Promise((resolve) => daemon.once("exit", resolve));
  const socket = path.join(folder, "pulse", "native");
  for (let i = 0; i < 400 && !existsSync(socket) && daemon.exitCode === null; ++i) await sleep(50);
  if (!existsSync(socket)) throw new Error(`the PulseAudio daemon did not start: ${readLog(folder)}`);
  const env = { PULSE_SERVER: `unix:${socket}`, PULSE_CLIENTCONFIG: path.join(folder, "client.conf") };
  return {
    env,
    // Records the sink; resolves once the first samples arrive. stop()
    // gives {t0, pcm}: the epoch ms at which frame 0 was played, and the
    // 16-bit stereo frames.
    async record() {
      const recorder = spawn(
        "parec",
        ["--device=vrok_null.monitor", "--raw", "--format=s16le", `--rate=${kRate}`, "--channels=2", "--latency-msec=5"],
        { env: { ...process.env, ...env }, stdio: ["ignore", "pipe", "ignore"] },
      );
      const chunks = [];
      let frames = 0;
      let t0 = Infinity;
      // A chunk arrives no earlier than its last frame was played: the
      // earliest arrival less what came before it dates frame 0.
      recorder.stdout.on("data", (data) => {
        chunks.push(data);
        frames += data.length / 4;
        t0 = Math.min(t0, epochMs() - (frames * 1000) / kRate);
      });
      const ended = new Promise((resolve) => recorder.once("exit", resolve));
      await Promise.race([new Promise((resolve) => recorder.stdout.once("data", resolve)), ended]);
      return {
        async stop() {
          recorder.kill("SIGINT");
          await ended;
          const all = Buffer.concat(chunks);
          return { t0, pcm: new Int16Array(all.buffer, all.byteOffset, Math.floor(all.length / 4) * 2) };
        },
      };
    },
    log: () => readLog(folder),
    async close() {
      if (daemon.exitCode === null) daemon.kill();
      await exited;
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

function readLog(folder) {
  try {
    return readFileSync(path.join(folder, "log"), "utf8");
  } catch {
    return "";
  }
}

// Left plus right, as floats.
export function mono(pcm) {
  const out = new Float32Array(pcm.length >> 1);
  for (let i = 0; i < out.length; ++i) out[i] = pcm[2 * i] + pcm[2 * i + 1];
  return out;
}

// The 16-bit frames of a WAV file (vrok-tune-render's).
export function wavFrames(file) {
  const bytes = readFileSync(file);
  let at = 12;
  while (at + 8 <= bytes.length && bytes.toString("ascii", at, at + 4) !== "data") at += 8 + bytes.readUInt32LE(at + 4);
  const data = bytes.subarray(at + 8, at + 8 + bytes.readUInt32LE(at + 4));
  return new Int16Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.length));
}

export function firstSound(signal, threshold = 600) {
  return signal.findIndex((value) => Math.abs(value) > threshold);
}

function correlation(a, from, b, at, count, step) {
  let sum = 0;
  let aa = 0;
  let bb = 0;
  for (let i = 0; i < count; i += step) {
    const x = a[from + i];
    const y = b[at + i];
    sum += x * y;
    aa += x * x;
    bb += y * y;
  }
  return sum / Math.sqrt(aa * bb + 1e-9);
}

// Root-mean-square levels of `signal` in blocks of `block` frames.
function levels(signal, from, count, block) {
  const out = new Float32Array(count);
  for (let i = 0; i < count; ++i) {
    let sum = 0;
    for (let j = 0; j < block; ++j) {
      const value = signal[from + i * block + j] || 0;
      sum += value * value;
    }
    out[i] = Math.sqrt(sum / block);
  }
  return out;
}

// Where in the tune `recorded` is: for each half second of it from its
// first sound, the reference frame of its frame 0 (reference = recorded +
// offset), found first by the levels in 5 ms blocks over 3 s either way
// (an engine may lose the tune's start), then to the frame by the
// waveform. {from, offsets: [{at, offset, match}]}.
export function placeInTune(recorded, reference) {
  const start = firstSound(recorded);
  if (start < 0) return { from: -1, offsets: [] };
  const block = 220;
  const probe = start + kRate;
  const heard = levels(recorded, probe, 400, block);
  let offset = firstSound(reference) - start;
  let best = -Infinity;
  let shift = 0;
  for (let d = -600; d <= 600; ++d) {
    const at = probe + offset + d * block;
    if (at < 0 || at + 400 * block > reference.length) continue;
    const c = correlation(heard, 0, levels(reference, at, 400, block), 0, 400, 1);
    if (c > best) {
      best = c;
      shift = d * block;
    }
  }
  offset += shift;
  const window = 11025;
  const offsets = [];
  for (let at = start; at + window < recorded.length; at += kRate / 2) {
    let match = -Infinity;
    let found = offset;
    for (let lag = offset - 441; lag <= offset + 441; lag += 1) {
      if (at + lag < 0 || at + lag + window > reference.length) continue;
      const c = correlation(recorded, at, reference, at + lag, window, 3);
      if (c > match) {
        match = c;
        found = lag;
      }
    }
    offsets.push({ at, offset: found, match });
    offset = found;
  }
  return { from: start, offsets };
}
