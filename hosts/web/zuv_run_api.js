// The module's JavaScript side of one run (appended to the module with
// --post-js): Module.zuvRun places the inputs in the module's file system,
// calls zuv_run and hands back the log and the files the run made. See
// web/INTERFACE.md for the contract with the page.
Module['zuvRun'] = function (request) {
  var inputs = request.inputs || [];
  var env = request.env || {};
  FS.mkdir('/input');
  var mounted = [];
  inputs.forEach(function (input, i) {
    if (input.name.indexOf('/') >= 0 || input.name === '.' || input.name === '..' || input.name === '') {
      throw new Error('zuvRun: not a file name: ' + input.name);
    }
    if (!Module.ccall('zuv_has_cp932_form', 'number', ['string'], [input.name])) {
      throw new Error('zuvRun: the name has no code page 932 form: ' + input.name);
    }
    if (input.file) {
      mounted.push(input.file);
    } else if (input.data) {
      FS.writeFile('/input/' + input.name, input.data);
    } else if (input.path) {
      // node only: the host file is read in pieces through NODEFS.
      var dir = '/host-' + i;
      var nodePath = require('path');
      FS.mkdir(dir);
      FS.mount(NODEFS, { root: nodePath.dirname(nodePath.resolve(input.path)) }, dir);
      FS.symlink(dir + '/' + nodePath.basename(input.path), '/input/' + input.name);
    }
  });
  if (mounted.length > 0) {
    // WORKERFS reads a File in pieces when asked: no whole copy here. Its
    // files keep their own names, so each input gets a folder of its own.
    inputs.forEach(function (input, i) {
      if (!input.file) return;
      var dir = '/files-' + i;
      FS.mkdir(dir);
      var named = input.file.name === input.name ? input.file : new File([input.file], input.name);
      FS.mount(WORKERFS, { files: [named] }, dir);
      FS.symlink(dir + '/' + input.name, '/input/' + input.name);
    });
  }
  var names = inputs.map(function (input) { return input.name + '\0'; }).join('') + '\0';
  var environment = Object.keys(env).filter(function (key) {
    return env[key] !== undefined && env[key] !== null && String(env[key]) !== '';
  }).map(function (key) { return key + '=' + env[key] + '\0'; }).join('') + '\0';
  var status = Module.ccall('zuv_run', 'number', ['array', 'array'],
                            [intArrayFromString(names, true), intArrayFromString(environment, true)]);
  if (status < 0) throw new Error('zuvRun: the inputs could not be read or the outputs written');

  var outputs = [];
  var log = new Uint8Array(0);
  (function walk(dir, prefix) {
    FS.readdir(dir).sort().forEach(function (entry) {
      if (entry === '.' || entry === '..') return;
      var path = dir + '/' + entry;
      var name = prefix + entry;
      if (FS.isDir(FS.stat(path).mode)) {
        walk(path, name + '/');
      } else if (name === 'ZUV-ISH.LOG') {
        log = FS.readFile(path);
      } else {
        outputs.push({ utf8Name: name, name: Module['_cp932Bytes'](name), data: FS.readFile(path) });
      }
    });
  })('/output', '');
  return { status: status, log: log, outputs: outputs };
};

// A UTF-8 name as its code page 932 bytes, through the module's own table.
Module['_cp932Bytes'] = function (text) {
  var size = lengthBytesUTF8(text) * 2 + 1;
  var out = _malloc(size);
  var length = Module.ccall('zuv_cp932_name', 'number', ['string', 'number', 'number'], [text, out, size]);
  var bytes = HEAPU8.slice(out, out + length);
  _free(out);
  return bytes;
};

// WORKERFS makes one FileReaderSync call for every read. A call costs a
// millisecond or two however few bytes it brings, and a big one some more per
// megabyte, so big reads (the memory layer's windows, and the C library's
// small read that follows each and fills its own buffer) are answered from
// one piece of 16 MiB, read at once into a buffer kept for the run. A piece
// reaches a little beyond its 16 MiB, so that the small read after the last
// window in it is answered from it too. Small reads elsewhere stay single
// calls, so that seeking about a big file does not fetch a piece at each
// step. The files are Blobs: they cannot change.
//
// What each call returns is garbage at once, but V8 frees it only with a
// collection, which a worker busy in the module rarely makes: the tab would
// grow by more than the file's size. Short-lived objects made after each
// piece bring on a minor collection, which frees the pieces read since.
readWorkerFilesInPieces();
function readWorkerFilesInPieces() {
  var bigRead = 64 * 1024;
  var pieceSize = 16 * 1024 * 1024 + bigRead;
  var piece = { node: null, at: 0, size: 0, bytes: null };
  var readFile = WORKERFS.stream_ops.read;
  WORKERFS.zuvPieces = piece;
  WORKERFS.stream_ops.read = function (stream, buffer, offset, length, position) {
    var node = stream.node;
    if (length === 0 || position >= node.size) return 0;
    var inPiece = piece.node === node && position >= piece.at && position + length <= piece.at + piece.size;
    if (!inPiece) {
      if (length < bigRead || length > pieceSize) return readFile(stream, buffer, offset, length, position);
      var end = Math.min(position + pieceSize, node.size);
      if (!piece.bytes) piece.bytes = new Uint8Array(pieceSize);
      piece.node = null;
      piece.bytes.set(new Uint8Array(WORKERFS.reader.readAsArrayBuffer(node.contents.slice(position, end))));
      piece.node = node;
      piece.at = position;
      piece.size = end - position;
      bringOnMinorCollection();
    }
    var got = Math.min(length, piece.at + piece.size - position);
    buffer.set(piece.bytes.subarray(position - piece.at, position - piece.at + got), offset);
    return got;
  };
}

// About 4 MiB of objects that die at once; the last one is kept, so that the
// compiler cannot leave the loop out.
function bringOnMinorCollection() {
  var last = null;
  for (var i = 0; i < 50000; i++) last = [i, i, i, i, i, i, i, i];
  WORKERFS.zuvPieces.lastMade = last;
}
