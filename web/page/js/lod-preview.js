// The 3-D preview: a product's surface as a reader builds it (the viewer at
// a chosen LOD and stitch type, or OpenSim's physics mesher), the map it was
// made from beside it, both turned together; below them what every reader
// makes of the product and the verdict, in the engine's words.
import { zorel } from './api.js';
import { LodView } from './lod-view.js';
import { readerLines, severityOf } from './reader-check.js';

/** @typedef {import('../../worker/protocol.js').ReaderDocument} ReaderDocument */
/** @typedef {import('../../worker/protocol.js').VerdictDocument} VerdictDocument */

const kPhysics = 'physics';

class LodPreview {
  /**
   * @param {{dialog: HTMLDialogElement, title: HTMLElement, typeSelect: HTMLSelectElement,
   *   lodSelect: HTMLSelectElement, productCanvas: HTMLCanvasElement,
   *   sourceCanvas: HTMLCanvasElement, report: HTMLElement, verdict: HTMLElement,
   *   closeButton: HTMLElement}} elements
   */
  constructor({ dialog, title, typeSelect, lodSelect, productCanvas, sourceCanvas, report,
    verdict: verdictLabel, closeButton }) {
    this.dialog = dialog;
    this.title = title;
    this.typeSelect = typeSelect;
    this.lodSelect = lodSelect;
    this.report = report;
    this.verdictLabel = verdictLabel;
    this.views = [new LodView(productCanvas, 'Product'),
      new LodView(sourceCanvas, 'Source')];
    /** @type {import('../../worker/protocol.js').Surfaces | null} */
    this.surfaces = null;
    // Both surfaces turn and zoom together, whichever is turned.
    for (const view of this.views) {
      view.onTurn = (yaw, pitch) => {
        for (const other of this.views) if (other !== view) other.setTurn(yaw, pitch);
      };
      view.onZoom = (zoom) => {
        for (const other of this.views) if (other !== view) other.setZoom(zoom);
      };
    }
    typeSelect.addEventListener('change', () => this.showMesh());
    lodSelect.addEventListener('change', () => this.showMesh());
    closeButton.addEventListener('click', () => dialog.close());
    // A click outside the preview closes it, as Escape does; the click
    // lands on the dialog itself there, on its backdrop.
    dialog.addEventListener('click', (event) => {
      if (event.target !== dialog) return;
      const box = dialog.getBoundingClientRect();
      const inside = event.clientX >= box.left && event.clientX <= box.right &&
        event.clientY >= box.top && event.clientY <= box.bottom;
      if (!inside) dialog.close();
    });
  }

  // Asks the core for the surfaces of `productBytes` and of the map it was
  // made from, and opens the preview with `check`, the product's {verdict,
  // readers}; gives {error} when they cannot be made.
  /**
   * @param {string} name
   * @param {import('../../worker/protocol.js').Bytes} sourceBytes
   * @param {import('../../worker/protocol.js').Bytes} productBytes
   * @param {{verdict: VerdictDocument, readers: ReaderDocument[]} | null} check
   * @returns {Promise<{error?: string}>}
   */
  async open(name, sourceBytes, productBytes, check) {
    const surfaces = await zorel.lodSurfaces(name, sourceBytes, productBytes);
    if ('error' in surfaces) return surfaces;
    this.surfaces = surfaces;
    this.title.textContent = '3-D Preview - ' + name;
    this.report.textContent = check ? readerLines(check.readers).join('\n') : '';
    this.verdictLabel.textContent = check ? 'Verdict: ' + check.verdict.words : '';
    this.verdictLabel.className = 'lod-verdict' + (check ? ' ' + severityOf(check.verdict) : '');
    if (!this.dialog.open) this.dialog.showModal();
    this.showMesh();
    this.views[0].canvas.focus();
    return {};
  }

  showMesh() {
    if (!this.surfaces) return;
    const physics = this.lodSelect.value === kPhysics;
    // The stitching joins the mesher's points differently, it does not move them.
    this.typeSelect.disabled = physics;
    const type = Number(this.typeSelect.value);
    const lod = Number(this.lodSelect.value);
    const maps = [this.surfaces.product, this.surfaces.source];
    const meshes = [this.surfaces.physics.product, this.surfaces.physics.source];
    this.views.forEach((view, n) => {
      if (physics) return view.setSurface(meshes[n].points, meshes[n].rows, meshes[n].columns);
      const mesh = maps[n][lod - 1];
      view.setSurface(mesh.types[type], mesh.rows, mesh.columns);
    });
  }
}

export { LodPreview };
