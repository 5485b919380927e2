// The program's WebAssembly, gzip-compressed: a third of its size, on the wire and in
// the page. The single file holds it as base64 (make_page writes it in); the site
// serves it beside the page, as dunmarrow.wasm.gz (make_site), whatever the server
// compresses. The browser's own gzip unpacks it as a stream, and it is compiled as it
// is unpacked. Emscripten's script takes it through Module.instantiateWasm.
'use strict';

var Module = {
  instantiateWasm(imports, receive) {
    const inside = '@packed@';
    const packed = () => inside
      ? Promise.resolve(new Blob([Uint8Array.from(atob(inside), c => c.charCodeAt(0))]).stream())
      : fetch('dunmarrow.wasm.gz').then(response => {
        if (!response.ok) throw new Error('dunmarrow.wasm.gz: ' + response.status);
        return response.body;
      });
    const unpacked = () => packed().then(stream => new Response(stream.pipeThrough(new DecompressionStream('gzip')),
                                                                { headers: { 'content-type': 'application/wasm' } }));
    const whole = () => unpacked().then(response => response.arrayBuffer())
      .then(bytes => WebAssembly.instantiate(bytes, imports));
    const compiled = WebAssembly.instantiateStreaming
      ? unpacked().then(response => WebAssembly.instantiateStreaming(response, imports)).catch(whole)
      : whole();
    compiled.then(result => receive(result.instance, result.module), error => {
      throw error;
    });
    return {};
  },
};
