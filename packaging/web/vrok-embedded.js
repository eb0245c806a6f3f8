// The single-file page (vrok-VERSION.html): the program, its worklet, the
// archive and the tune are in the document itself, each compressed with
// gzip and written in base64 into a <script type="application/octet-stream"
// data-file="NAME"> element; the browser's own DecompressionStream unpacks
// them, so that the page plays from a file:// address, with no server and
// nothing fetched. window.vrokEmbedded is what the page's scripts ask before
// they would download a file (vrok-page.js) or load a script by its address
// (vrok-page.js, vrok-audio.js); a page without it downloads as usual.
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
      packed.set(name, new Blob([bytes]));
      element.textContent = "";
    }
    return packed.get(name);
  }

  // The file's bytes, as a stream.
  function unpacked(name) {
    return packedBytes(name).stream().pipeThrough(new DecompressionStream("gzip"));
  }

  const addresses = new Map();

  return {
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
  };
})();
