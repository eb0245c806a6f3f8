// The audio thread's half of the show's sound device (vrok-audio.js): plays
// the blocks the main thread renders, in order, and reports which frames it
// played when, so that the main thread can tell what the listener hears.
// Runs on the browser's audio rendering thread.
"use strict";

// How often the played count is reported, in render quanta of 128 frames.
const kReportEvery = 4;

class VrokFeed extends AudioWorkletProcessor {
  constructor() {
    super();
    this.blocks = []; // {left, right}: Float32Array each
    this.offset = 0; // frames of blocks[0] already played
    this.queued = 0; // frames waiting
    this.played = 0; // frames of the source played since "play"
    this.playing = false;
    this.low = 0; // ask for more below this many frames waiting
    this.asked = false;
    this.quanta = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message.type === "block") {
      this.blocks.push(message);
      this.queued += message.left.length;
      this.asked = false;
    } else if (message.type === "play") {
      this.blocks = [];
      this.offset = 0;
      this.queued = 0;
      this.played = 0;
      this.playing = message.on;
      this.low = message.low;
      this.asked = false;
    }
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || left;
    const frames = left.length;
    const start = currentFrame;
    const playedBefore = this.played;
    let filled = 0;
    while (filled < frames && this.blocks.length > 0) {
      const block = this.blocks[0];
      const take = Math.min(frames - filled, block.left.length - this.offset);
      left.set(block.left.subarray(this.offset, this.offset + take), filled);
      right.set(block.right.subarray(this.offset, this.offset + take), filled);
      filled += take;
      this.offset += take;
      if (this.offset === block.left.length) {
        this.blocks.shift();
        this.offset = 0;
      }
    }
    if (filled < frames) {
      left.fill(0, filled);
      right.fill(0, filled);
    }
    if (!this.playing) return true;
    this.played += filled;
    this.queued -= filled;
    // A quantum that was not played whole is reported at once: the clock
    // must see the gap where it is.
    if (++this.quanta >= kReportEvery || filled < frames) {
      this.quanta = 0;
      this.port.postMessage({ type: "played", frame: start, before: playedBefore, filled, frames });
    }
    if (this.queued < this.low && !this.asked) {
      this.asked = true;
      this.port.postMessage({ type: "need", queued: this.queued });
    }
    return true;
  }
}

registerProcessor("vrok-feed", VrokFeed);
