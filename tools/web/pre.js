// Runs inside the game's script before main: the data folder (the desktop rule's
// ~/.local/share/vantor, under the page's HOME) is kept in the browser's IndexedDB, the
// assets are where the page packed them, and each finished write is copied back.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var data = (ENV.HOME || '/home/web_user') + '/.local/share/vantor';
  ENV.VANTOR_ASSETS = '/assets';
  FS.mkdirTree(data);
  FS.mount(IDBFS, {}, data);
  Module.vantorDataDir = data;
  addRunDependency('vantor-data');
  FS.syncfs(true, function (err) {
    // Without the stored copy the game must not write over it: this visit plays, and
    // its saves stay in memory.
    Module.vantorDataStored = !err;
    if (err) {
      console.error('vantor: the data folder ' + data + ' could not be read from the browser storage (' + err +
                    '); this visit plays without its saves and keeps nothing');
    }
    removeRunDependency('vantor-data');
  });
});

(function () {
  var copying = false, again = false, copies = 0;
  // The game calls this after each finished file; one copy at a time, and one more when
  // files changed while a copy ran, so the last write always reaches the storage.
  Module.vantorSyncData = function () {
    if (!Module.vantorDataStored) return;
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      copies++;
      if (err) console.error('vantor: the data folder could not be stored in the browser (' + err + ')');
      if (again) { again = false; Module.vantorSyncData(); }
    });
  };
  // True once every finished write has been stored (the page's test waits for it).
  Module.vantorDataIdle = function () { return !copying && !again; };
  Module.vantorDataCopies = function () { return copies; };
})();
