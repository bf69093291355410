// The worker as a file, for a page served over http(s). The module finds its
// .wasm beside this script.
importScripts('worker-main.js', 'zuv-ish.js');
zuvWorkerMain(self, createZuvIsh);
