// The rounds kept on this device: in IndexedDB, or in localStorage where that is all there is.
// Nothing leaves the device. Where neither will keep them (a private window, a full quota, a
// frame without storage) a round is simply not kept: add() says so, and the page says it once.

const kDatabase = 'factor-drill';
const kStore = 'rounds';
const kLocalKey = 'factor-drill.rounds';
// The most rounds kept, the newest, as the desktop keeps them.
const kMostRounds = 1000;

// A promise of an IndexedDB request's result.
function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

// The rounds in IndexedDB; null where the browser has none or refuses it.
async function openDatabase() {
  if (typeof indexedDB === 'undefined' || indexedDB === null) return null;
  try {
    const request = indexedDB.open(kDatabase, 1);
    request.onupgradeneeded = () => {
      request.result.createObjectStore(kStore, {autoIncrement: true});
    };
    return await done(request);
  } catch (e) {
    return null;
  }
}

// The rounds in localStorage: a JSON array under one key.
const local = {
  read() {
    const text = window.localStorage.getItem(kLocalKey);
    const rounds = text ? JSON.parse(text) : [];
    return Array.isArray(rounds) ? rounds : [];
  },
  write(rounds) { window.localStorage.setItem(kLocalKey, JSON.stringify(rounds)); },
};

// The keeper of the rounds.
export function makeRecords() {
  let database;  // undefined until opened, then the database or null
  async function db() {
    if (database === undefined) database = await openDatabase();
    return database;
  }
  // Runs `work` on the store in a transaction of `mode`, resolving with its result once the
  // transaction is complete.
  async function inStore(mode, work) {
    const d = await db();
    const transaction = d.transaction(kStore, mode);
    const result = work(transaction.objectStore(kStore));
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onerror = () => reject(transaction.error);
      transaction.onabort = () => reject(transaction.error);
    });
    return result;
  }

  // The rounds being added, so that a look at them waits for the last.
  let adding = Promise.resolve();

  async function add(round) {
    try {
      if (await db()) {
        await inStore('readwrite', (store) => {
          store.add(round);
          // The oldest go past the most kept.
          const count = store.count();
          count.onsuccess = () => {
            let extra = count.result - kMostRounds;
            if (extra <= 0) return;
            const cursor = store.openCursor();
            cursor.onsuccess = () => {
              if (!cursor.result || extra-- <= 0) return;
              cursor.result.delete();
              cursor.result.continue();
            };
          };
        });
        return true;
      }
    } catch (e) {
      // A database that opened but cannot take the round (a full quota): try the other.
    }
    try {
      const rounds = local.read();
      rounds.push(round);
      local.write(rounds.slice(-kMostRounds));
      return true;
    } catch (e) {
      return false;
    }
  }

  return {
    // Keeps `round`; resolves with true when it was kept.
    add(round) {
      const added = adding.then(() => add(round));
      adding = added.catch(() => false);
      return added;
    },

    // Every round kept, oldest first; none where nothing can be read.
    async all() {
      await adding;
      let rounds = [];
      try {
        if (await db()) rounds = await done((await db()).transaction(kStore).objectStore(kStore).getAll());
      } catch (e) {
        rounds = [];
      }
      try {
        // Rounds kept while the database could not be used come after.
        rounds = rounds.concat(local.read());
      } catch (e) {
        // Nothing more to read.
      }
      return rounds.filter((r) => r && typeof r === 'object' && Number.isFinite(r.count));
    },

    // Removes every round kept.
    async clear() {
      try {
        if (await db()) await inStore('readwrite', (store) => store.clear());
      } catch (e) {
        // Nothing to clear there.
      }
      try {
        window.localStorage.removeItem(kLocalKey);
      } catch (e) {
        // Nothing to clear there.
      }
    },
  };
}
