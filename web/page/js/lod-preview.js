// The 3-D preview: a product's surface as the viewer builds it at a chosen
// LOD and stitch type, the map it was made from beside it, both turned
// together; below them what the viewer reads differently at each LOD. Also
// the words of that check, which each result line shows too.
'use strict';
(function () {
  const kReadsStamp = 'The viewer reads stamp pixels: from a distance the object breaks up. ' +
    '"Keep every level of detail" in the setup prevents it.';
  const kNoStamp = 'No level of detail reads a stamp pixel.';

  // {warning, text, short}: the check's result in a sentence, and in a few
  // words for a result line.
  function verdict(check) {
    if (check.error !== undefined) {
      const text = 'LOD check failed: ' + check.error;
      return { warning: true, text, short: text };
    }
    if (!check.readsStamp) return { warning: false, text: kNoStamp, short: kNoStamp };
    const lods = [];
    check.lods.forEach((lod, n) => { if (lod.stampReads > 0) lods.push(n + 1); });
    return { warning: true, text: kReadsStamp,
      short: 'The viewer reads stamp pixels at LOD ' + lods.join(', ') + '.' };
  }

  class LodPreview {
    constructor({ dialog, title, typeSelect, lodSelect, productCanvas, sourceCanvas, report,
      verdict: verdictLabel, closeButton }) {
      Object.assign(this, { dialog, title, typeSelect, lodSelect, report, verdictLabel });
      this.views = [new ZorelLodView(productCanvas, 'Product'),
        new ZorelLodView(sourceCanvas, 'Source')];
      this.surfaces = null;
      // Both surfaces turn together, whichever is turned.
      for (const view of this.views) {
        view.onTurn = (yaw, pitch) => {
          for (const other of this.views) if (other !== view) other.setTurn(yaw, pitch);
        };
      }
      typeSelect.addEventListener('change', () => this.showMesh());
      lodSelect.addEventListener('change', () => this.showMesh());
      closeButton.addEventListener('click', () => dialog.close());
    }

    // Asks the core for the surfaces of `productBytes` and of the map it was
    // made from, and opens the preview; gives {error} when they cannot be made.
    async open(name, sourceBytes, productBytes, check) {
      const surfaces = await window.zorel.lodSurfaces(name, sourceBytes, productBytes);
      if (surfaces.error !== undefined) return surfaces;
      this.surfaces = surfaces;
      this.title.textContent = '3-D Preview - ' + name;
      const said = check ? verdict(check) : { warning: false, text: '' };
      this.report.textContent = check && check.lines ? check.lines.join('\n') : '';
      this.verdictLabel.textContent = said.text;
      this.verdictLabel.classList.toggle('warning', said.warning);
      if (!this.dialog.open) this.dialog.showModal();
      this.showMesh();
      this.views[0].canvas.focus();
      return {};
    }

    showMesh() {
      if (!this.surfaces) return;
      const type = Number(this.typeSelect.value);
      const lod = Number(this.lodSelect.value);
      const maps = [this.surfaces.product, this.surfaces.source];
      this.views.forEach((view, n) => {
        const mesh = maps[n][lod - 1];
        view.setSurface(mesh.types[type], mesh.rows, mesh.columns);
      });
    }
  }

  window.ZorelLodPreview = LodPreview;
  window.ZorelLodCheck = { verdict };
})();
