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

// WORKERFS makes one FileReaderSync call for every read: a call costs a
// millisecond or more however few bytes it brings. The memory layer reads a
// File in windows of 4 MiB, and the C library follows each window with a
// small read that fills its own buffer. So a read of 64 KiB or more is made
// with calls of at most 4 MiB each, copied straight into the module's buffer,
// and its last call brings 64 KiB more, kept in a small buffer of its own to
// answer the small read that follows. Other small reads stay single calls, so
// that seeking about a big file brings nothing it does not need. The files
// are Blobs: they cannot change.
//
// What each call returns is garbage at once, but a worker busy in the module
// gives V8 few chances to collect it: the tab grew by more than the file's
// size. Two things keep it near its start (web/INTERFACE.md has the figures):
// - after each call, short-lived objects in proportion to its size bring on
//   a minor collection, and with it the freeing of the calls' results;
// - V8 puts off its first full collection until some 50 MiB of them have
//   piled up, and only after it do the minor ones keep the pile small. A big
//   buffer made once before the first call, and never written (the system
//   hands out its pages only when written), brings that collection on at once.
readWorkerFilesInPieces();
function readWorkerFilesInPieces() {
  var smallRead = 64 * 1024;
  var pieceSize = 4 * 1024 * 1024;
  var tail = { node: null, at: 0, size: 0, bytes: new Uint8Array(smallRead) };
  var firstCall = true;
  var readFile = WORKERFS.stream_ops.read;
  WORKERFS.zuvPieces = tail;
  WORKERFS.stream_ops.read = function (stream, buffer, offset, length, position) {
    var node = stream.node;
    if (length === 0 || position >= node.size) return 0;
    if (tail.node === node && position >= tail.at && position + length <= tail.at + tail.size) {
      buffer.set(tail.bytes.subarray(position - tail.at, position - tail.at + length), offset);
      return length;
    }
    if (length < smallRead) return readFile(stream, buffer, offset, length, position);
    if (firstCall) {
      firstCall = false;
      bringOnFullCollection();
    }
    tail.node = null;
    var done = 0;
    while (done < length && position + done < node.size) {
      var at = position + done;
      var wanted = Math.min(length - done, pieceSize);
      var last = done + wanted === length;
      var end = Math.min(at + wanted + (last ? smallRead : 0), node.size);
      var bytes = new Uint8Array(WORKERFS.reader.readAsArrayBuffer(node.contents.slice(at, end)));
      var got = Math.min(wanted, end - at);
      buffer.set(bytes.subarray(0, got), offset + done);
      if (last && end - at > got) {
        tail.bytes.set(bytes.subarray(got));
        tail.node = node;
        tail.at = at + got;
        tail.size = end - at - got;
      }
      bytes = null;
      done += got;
      bringOnMinorCollection(end - at);
    }
    return done;
  };
}

// Objects that die at once, one small array for every 336 bytes of `size`;
// the last one is kept, so that the compiler cannot leave the loop out.
function bringOnMinorCollection(size) {
  var last = null;
  var count = Math.ceil(size / 336);
  for (var i = 0; i < count; i++) last = [i, i, i, i, i, i, i, i];
  WORKERFS.zuvPieces.lastMade = last;
}

// One buffer far bigger than the calls' results, made and dropped at once:
// V8 weighs a new buffer against the memory outside its heap that it lets
// pile up before a full collection. In Chromium one of 64 or 128 MiB brought
// the collection on; sixteen of 8 MiB, one after another, did not. Should
// the buffer not be had, the run goes on as it would have anyway. It is
// stored and dropped, because the build's optimizer leaves out a `new` whose
// result is not used.
function bringOnFullCollection() {
  try {
    WORKERFS.zuvPieces.big = new ArrayBuffer(128 * 1024 * 1024);
  } catch (e) {
    // the collection was all that was wanted
  }
  WORKERFS.zuvPieces.big = null;
}
