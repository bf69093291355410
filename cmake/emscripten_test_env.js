// Linked into the tests of the browser build (--pre-js): the test gets the
// environment node was started with, as a host's test program would (ctest
// sets TZ and LC_ALL for each test), not emscripten's fixed few variables.
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  if (typeof process === 'object' && process.env) Object.assign(ENV, process.env);
}]);
