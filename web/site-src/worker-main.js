// The worker's side of a run. One worker does one run and is then dropped, so
// every run starts with a fresh module and an empty DOS drive, and Cancel can
// simply terminate it.
//
// The whole body is one function with no outside references, because a page
// opened from a folder (file://) cannot start a worker from a file: it starts
// one from a blob: URL made of this function's source text and the module's
// (see page.js).
//
// Messages in:  { type: 'run', files: [File...], env: { KEY: 'value' } }
// Messages out: { type: 'progress', done, total }
//               { type: 'done', status, log: ArrayBuffer, outputs: [{ name, data: ArrayBuffer }] }
//               { type: 'failed', message }
// `name` and `log` are code page 932 bytes, decoded by the page.
function zuvWorkerMain(scope, createModule) {
  'use strict';

  function post(message, transfer) {
    scope.postMessage(message, transfer || []);
  }

  function reportProgress(done, total) {
    post({ type: 'progress', done: Number(done), total: Number(total) });
  }

  async function run(request) {
    const module = await createModule({
      onProgress: reportProgress,
      // The programs' console streams are not the work log; they go to the
      // browser's console for whoever looks there.
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
    });
    const inputs = request.files.map((file) => ({ name: file.name, file: file }));
    const result = module.zuvRun({ inputs: inputs, env: request.env });
    const outputs = result.outputs.map((output) => ({
      name: copyOut(output.name),
      data: copyOut(output.data),
    }));
    const log = copyOut(result.log);
    const transfer = [log];
    for (const output of outputs) transfer.push(output.name, output.data);
    post({ type: 'done', status: result.status, log: log, outputs: outputs }, transfer);
  }

  // A view into the module's memory is copied into a buffer of its own, which
  // can be handed to the page without a further copy.
  function copyOut(bytes) {
    const view = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    return view.slice().buffer;
  }

  scope.onmessage = (event) => {
    const request = event.data;
    if (!request || request.type !== 'run') return;
    run(request).catch((error) => {
      post({ type: 'failed', message: String((error && error.message) || error) });
    });
  };
}
