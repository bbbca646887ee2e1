// The one reader of a response's body, shared by the page (the program's download, loading.js)
// and the service worker (sw.js), which bundle it each into their own script.

// The bytes of `response`'s body, read to their end; `arrived` hears of each chunk as it comes,
// with its size in bytes (the page shows the progress; both watch for a stall). Old WebKit,
// which has no streams, reads it whole without a word.
export async function readWhole(response, arrived = () => {}) {
  if (!response.body || !response.body.getReader) return new Uint8Array(await response.arrayBuffer());
  const reader = response.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const chunk = await reader.read();
    if (chunk.done) break;
    arrived(chunk.value.length);
    chunks.push(chunk.value);
    length += chunk.value.length;
  }
  const bytes = new Uint8Array(length);
  let offset = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, offset);
    offset += chunk.length;
  }
  return bytes;
}
