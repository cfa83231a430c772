// The setup choices: output size, protect method and stamp, kept in
// localStorage so that the page opens as it was left.
'use strict';
(function () {
  const kKey = 'ZOREL Setup';
  // A stamp picture larger than this is used but not remembered: localStorage
  // holds a few megabytes at most, and base64 adds a third.
  const kMaxRememberedStamp = 1024 * 1024;

  function toBase64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  function fromBase64(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  class Choices {
    constructor() {
      this.size = '64';
      this.method = 'alpha';
      this.stamp = null; // { name, bytes } or null for the built-in stamp
      this.listeners = [];
    }

    // The output size "original" always goes with "Alpha blend".
    set(changes) {
      Object.assign(this, changes);
      if (this.size === 'original') this.method = 'alpha';
      this.save();
      for (const listener of this.listeners) listener(this);
    }

    onChange(listener) {
      this.listeners.push(listener);
    }

    options() {
      const options = { size: this.size, method: this.method };
      if (this.stamp) options.stamp = this.stamp;
      return options;
    }

    load() {
      let stored;
      try {
        stored = JSON.parse(localStorage.getItem(kKey) || '{}');
      } catch (error) {
        stored = {};
      }
      if (['original', '64', '128'].includes(stored.size)) this.size = stored.size;
      if (['alpha', 'mesh'].includes(stored.method)) this.method = stored.method;
      if (this.size === 'original') this.method = 'alpha';
      if (stored.stamp && typeof stored.stamp.name === 'string') {
        try {
          this.stamp = { name: stored.stamp.name, bytes: fromBase64(stored.stamp.base64) };
        } catch (error) {
          this.stamp = null;
        }
      }
    }

    save() {
      const stored = { size: this.size, method: this.method };
      if (this.stamp && this.stamp.bytes.length <= kMaxRememberedStamp) {
        stored.stamp = { name: this.stamp.name, base64: toBase64(this.stamp.bytes) };
      }
      try {
        localStorage.setItem(kKey, JSON.stringify(stored));
      } catch (error) {
        // Storage full or switched off: the choices hold for this visit only.
      }
    }
  }

  window.ZorelChoices = Choices;
})();
