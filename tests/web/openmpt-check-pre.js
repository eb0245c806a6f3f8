// Node only: puts the tune named as the program's first argument into the
// in-memory file system under the same name, so that openmpt-check reads it
// as the native build does. Only a regular file is taken, opened without
// blocking, and at most the program's own limit of bytes is read.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var fs = require('fs');
  var name = process.argv[2];
  var limit = 64 * 1024 * 1024;
  if (!name || name.charAt(0) === '-') return;
  var refuse = function (why) {
    process.stderr.write('openmpt-check: cannot read ' + name + ': ' + why + '\n');
    process.exit(1);
  };
  var fd;
  try {
    fd = fs.openSync(name, fs.constants.O_RDONLY | fs.constants.O_NONBLOCK);
  } catch (e) {
    refuse(e.code || String(e));
  }
  var data;
  try {
    var info = fs.fstatSync(fd);
    if (!info.isFile()) refuse('not a regular file');
    if (info.size > limit) refuse('larger than ' + limit + ' bytes');
    data = new Uint8Array(info.size);
    var got = 0;
    while (got < data.length) {
      var n = fs.readSync(fd, data, got, data.length - got, got);
      if (n <= 0) refuse('shorter than it said');
      got += n;
    }
  } finally {
    fs.closeSync(fd);
  }
  var slash = name.lastIndexOf('/');
  if (slash > 0) FS.mkdirTree(name.substring(0, slash));
  FS.writeFile(name, data);
});
