// The setup choices: the engine's options (output size, protect method, "Keep
// the shape for every reader") and the stamp, kept in localStorage so that
// the page opens as it was left.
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
      // Each option's value as zorel.normalize gives them ({size, method,
      // keepLod}); empty, the engine's defaults, until settle().
      this.values = {};
      this.stamp = null; // { name, bytes } or null for the built-in stamp
      this.stored = {};
      this.listeners = [];
    }

    // The engine brings the choices into range as they change.
    set(changes) {
      if ('stamp' in changes) this.stamp = changes.stamp;
      this.values = window.zorel.normalize(Object.assign({}, this.values, changes));
      this.save();
      for (const listener of this.listeners) listener(this);
    }

    onChange(listener) {
      this.listeners.push(listener);
    }

    options() {
      const options = Object.assign({}, this.values);
      if (this.stamp) options.stamp = this.stamp;
      return options;
    }

    // Reads what was remembered: the stamp at once, the options once the
    // engine can check them (settle).
    load() {
      try {
        this.stored = JSON.parse(localStorage.getItem(kKey) || '{}') || {};
      } catch (error) {
        this.stored = {};
      }
      const stamp = this.stored.stamp;
      if (stamp && typeof stamp.name === 'string') {
        try {
          this.stamp = { name: stamp.name, bytes: fromBase64(stamp.base64) };
        } catch (error) {
          this.stamp = null;
        }
      }
    }

    // Once zorel is ready: each remembered option the engine knows, brought
    // into range; the others at its defaults.
    settle() {
      const values = {};
      for (const option of window.zorel.choices()) {
        const value = this.stored[option.name];
        if (value === undefined) continue;
        try {
          window.zorel.normalize({ [option.name]: value });
          values[option.name] = value;
        } catch (error) {
          // A word the engine does not know (any more).
        }
      }
      this.values = window.zorel.normalize(values);
    }

    save() {
      const stored = Object.assign({}, this.values);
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
