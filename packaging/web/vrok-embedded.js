// The single-file page (vrok-VERSION.html): the program, its worklet, the
// archive and the tune are in the document itself, each compressed with
// gzip and written in base64 into a <script type="application/octet-stream"
// data-file="NAME"> element; the browser's own DecompressionStream unpacks
// them, so that the page plays from a file:// address, with no server and
// nothing fetched. A browser without DecompressionStream (Safari before
// 16.4, Firefox before 113) has them unpacked by inflate() below, at once
// rather than as a stream. window.vrokEmbedded is what the page's scripts
// ask before they would download a file (vrok-page.js) or load a script by
// its address (vrok-page.js, vrok-audio.js); a page without it downloads as
// usual.
"use strict";

window.vrokEmbedded = (function () {
  const elements = new Map();
  for (const element of document.querySelectorAll('script[type="application/octet-stream"][data-file]'))
    elements.set(element.dataset.file, element);

  // The file's compressed bytes, decoded once; the element's text is then
  // dropped.
  const packed = new Map();
  function packedBytes(name) {
    if (!packed.has(name)) {
      const element = elements.get(name);
      const binary = atob(element.textContent);
      const bytes = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      packed.set(name, bytes);
      element.textContent = "";
    }
    return packed.get(name);
  }

  // The file's bytes, as the body of a response.
  function unpacked(name) {
    const bytes = packedBytes(name);
    if (typeof DecompressionStream === "function" && typeof Blob.prototype.stream === "function")
      return new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return inflate(bytes);
  }

  const addresses = new Map();

  return {
    // Whether the document holds the file.
    has: (name) => elements.has(name),
    // A response with the file's bytes, read as a download is; null for a
    // file the document does not hold.
    response(name) {
      if (!elements.has(name)) return null;
      return new Response(unpacked(name));
    },
    // A data: address of a script the document holds (the page loads it as
    // it would load the file), or the name itself when it holds none. Not
    // a blob: address: a page opened from disk has an opaque origin, and a
    // worklet does not load from a blob: address of it.
    scriptAddress(name) {
      if (!elements.has(name)) return Promise.resolve(name);
      if (!addresses.has(name)) {
        const script = new Response(unpacked(name)).blob();
        addresses.set(
          name,
          script.then(
            (blob) =>
              new Promise((resolve, reject) => {
                const reader = new FileReader();
                reader.onload = () => resolve(reader.result);
                reader.onerror = () => reject(reader.error);
                reader.readAsDataURL(new Blob([blob], { type: "text/javascript" }));
              }),
          ),
        );
      }
      return addresses.get(name);
    },
    inflate,
  };

  // ---- gzip (one member, as zlib writes it) without DecompressionStream:
  // the deflate format's stored, fixed and dynamic blocks. Throws on
  // anything else, on a code that does not decode, on data that ends
  // early, on output other than the size the trailer states, and when the
  // CRC-32 does not match. ----

  function inflate(data) {
    const fail = (why) => {
      throw new Error("damaged gzip data: " + why);
    };
    const end = data.length;
    if (end < 18 || data[0] !== 0x1f || data[1] !== 0x8b || data[2] !== 8) fail("no gzip header");
    const flags = data[3];
    let at = 10;
    if (flags & 4) at += 2 + (data[at] | (data[at + 1] << 8));
    if (flags & 8) while (at < end && data[at++] !== 0);
    if (flags & 16) while (at < end && data[at++] !== 0);
    if (flags & 2) at += 2;
    const size = (data[end - 4] | (data[end - 3] << 8) | (data[end - 2] << 16) | (data[end - 1] << 24)) >>> 0;
    const out = new Uint8Array(size);
    let put = 0;
    let bitbuf = 0;
    let bitcnt = 0;
    const stop = end - 8; // the trailer: CRC-32 and size

    // At least n (at most 24) bits in bitbuf; past the data they are
    // zeros, which is an error only once they are used.
    function need(n) {
      while (bitcnt < n) {
        if (at >= stop + 4) fail("the data ends early");
        bitbuf |= (at < stop ? data[at] : 0) << bitcnt;
        ++at;
        bitcnt += 8;
      }
    }
    function bits(n) {
      need(n);
      const value = bitbuf & ((1 << n) - 1);
      bitbuf >>>= n;
      bitcnt -= n;
      return value;
    }
    // A lookup table of a canonical code: entry = symbol << 4 | length,
    // indexed by the next `max` bits (first bit lowest); 0 where no code.
    function code(lengths) {
      let max = 0;
      const count = new Uint16Array(16);
      for (const length of lengths) {
        ++count[length];
        if (length > max) max = length;
      }
      count[0] = 0;
      const next = new Uint16Array(16);
      for (let length = 1, first = 0; length <= 15; ++length) {
        first = (first + count[length - 1]) << 1;
        next[length] = first;
      }
      const table = new Int32Array(1 << max);
      for (let symbol = 0; symbol < lengths.length; ++symbol) {
        const length = lengths[symbol];
        if (!length) continue;
        let value = next[length]++;
        if (value >= 1 << length) fail("a code with too many symbols");
        let reversed = 0;
        for (let i = 0; i < length; ++i, value >>= 1) reversed = (reversed << 1) | (value & 1);
        for (let i = reversed; i < table.length; i += 1 << length) table[i] = (symbol << 4) | length;
      }
      return { table, max };
    }
    function decode(huffman) {
      need(huffman.max);
      const entry = huffman.table[bitbuf & ((1 << huffman.max) - 1)];
      const length = entry & 15;
      if (!length) fail("a code that decodes to nothing");
      bitbuf >>>= length;
      bitcnt -= length;
      return entry >> 4;
    }

    const kLengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258];
    const kLengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
    const kDistanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
    const kDistanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13];
    const kLengthOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
    let fixed = null;

    for (let last = 0; !last; ) {
      last = bits(1);
      const type = bits(2);
      if (type === 0) {
        // Stored: from the next byte; the bytes already in bitbuf are
        // given back.
        bitbuf >>>= bitcnt & 7;
        bitcnt -= bitcnt & 7;
        at -= bitcnt >> 3;
        bitbuf = 0;
        bitcnt = 0;
        if (at + 4 > stop) fail("the data ends early");
        const length = data[at] | (data[at + 1] << 8);
        if ((length ^ 0xffff) !== (data[at + 2] | (data[at + 3] << 8))) fail("a stored block's length");
        at += 4;
        if (at + length > stop || put + length > size) fail("a stored block runs over");
        out.set(data.subarray(at, at + length), put);
        at += length;
        put += length;
        continue;
      }
      let literals;
      let distances;
      if (type === 1) {
        if (!fixed) {
          const lengths = new Uint8Array(288);
          lengths.fill(8, 0, 144);
          lengths.fill(9, 144, 256);
          lengths.fill(7, 256, 280);
          lengths.fill(8, 280, 288);
          fixed = { literals: code(lengths), distances: code(new Uint8Array(30).fill(5)) };
        }
        ({ literals, distances } = fixed);
      } else if (type === 2) {
        const literalCount = bits(5) + 257;
        const distanceCount = bits(5) + 1;
        const lengthCount = bits(4) + 4;
        if (literalCount > 286 || distanceCount > 30) fail("too many codes");
        const codeLengths = new Uint8Array(19);
        for (let i = 0; i < lengthCount; ++i) codeLengths[kLengthOrder[i]] = bits(3);
        const lengthCode = code(codeLengths);
        const lengths = new Uint8Array(literalCount + distanceCount);
        for (let i = 0; i < lengths.length; ) {
          const symbol = decode(lengthCode);
          if (symbol < 16) {
            lengths[i++] = symbol;
            continue;
          }
          let value = 0;
          let repeat;
          if (symbol === 16) {
            if (i === 0) fail("a repeat with nothing before it");
            value = lengths[i - 1];
            repeat = 3 + bits(2);
          } else if (symbol === 17) {
            repeat = 3 + bits(3);
          } else {
            repeat = 11 + bits(7);
          }
          if (i + repeat > lengths.length) fail("code lengths run over");
          lengths.fill(value, i, i + repeat);
          i += repeat;
        }
        if (!lengths[256]) fail("no end of block");
        literals = code(lengths.subarray(0, literalCount));
        distances = code(lengths.subarray(literalCount));
      } else {
        fail("a block of type 3");
      }
      for (;;) {
        const symbol = decode(literals);
        if (symbol < 256) {
          if (put >= size) fail("more than the stated size");
          out[put++] = symbol;
          continue;
        }
        if (symbol === 256) break;
        const index = symbol - 257;
        if (index >= 29) fail("a length code past the table");
        const length = kLengthBase[index] + bits(kLengthExtra[index]);
        const distanceCode = decode(distances);
        if (distanceCode >= 30) fail("a distance code past the table");
        const distance = kDistanceBase[distanceCode] + bits(kDistanceExtra[distanceCode]);
        if (distance > put) fail("a distance before the start");
        if (put + length > size) fail("more than the stated size");
        for (let i = 0; i < length; ++i, ++put) out[put] = out[put - distance];
      }
    }
    if (put !== size) fail("less than the stated size");
    let crc = -1;
    const table = crcTable();
    for (let i = 0; i < size; ++i) crc = table[(crc ^ out[i]) & 255] ^ (crc >>> 8);
    if ((crc ^ -1) >>> 0 !== (data[stop] | (data[stop + 1] << 8) | (data[stop + 2] << 16) | (data[stop + 3] << 24)) >>> 0)
      fail("its CRC-32 does not match");
    return out;
  }

  function crcTable() {
    const table = new Int32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c;
    }
    return table;
  }
})();
