// A sculpt map's surface as the viewer builds it at one LOD and stitch type,
// drawn on a 2-D canvas, farthest triangles first, so that it needs no
// graphics driver; each triangle lit by its corners' normals (the surface's
// own, averaged over the triangles around each point), which reads as smooth
// shading. Dragging or the arrow keys turn it; the wheel, a pinch, "+" and
// "-" zoom.
const kMaxPitch = 1.5;
const kKeyStep = 0.1;
const kDistance = 3.0;
const kLight = [-0.4, -0.75, 0.55];
const kMinZoom = 0.5;
const kMaxZoom = 6;

class LodView {
  /**
   * @param {HTMLCanvasElement} canvas
   * @param {string} caption
   */
  constructor(canvas, caption) {
    this.canvas = canvas;
    this.caption = caption;
    /** @type {Float32Array | null} */
    this.points = null; // x, y, z, row by row
    this.rows = 0;
    this.columns = 0;
    this.yaw = 0.6;
    this.pitch = 0.45;
    this.zoom = 1;
    /** @type {(yaw: number, pitch: number) => void} */
    this.onTurn = () => {};
    /** @type {(zoom: number) => void} */
    this.onZoom = () => {};
    // One pointer turns; two pinch, their distance's change is the zoom.
    /** @type {Map<number, {x: number, y: number}>} */
    const pointers = new Map();
    let spread = 0;
    const distance = () => {
      const [a, b] = [...pointers.values()];
      return Math.hypot(a.x - b.x, a.y - b.y);
    };
    canvas.addEventListener('pointerdown', (event) => {
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      canvas.setPointerCapture(event.pointerId);
      if (pointers.size === 2) spread = distance();
    });
    canvas.addEventListener('pointermove', (event) => {
      const last = pointers.get(event.pointerId);
      if (!last) return;
      const moved = { x: event.clientX - last.x, y: event.clientY - last.y };
      pointers.set(event.pointerId, { x: event.clientX, y: event.clientY });
      if (pointers.size === 1) {
        this.turnBy(moved.x * 0.01, moved.y * 0.01);
      } else if (pointers.size === 2 && spread > 0) {
        const now = distance();
        this.zoomBy(now / spread);
        spread = now;
      }
    });
    /** @param {PointerEvent} event */
    const stop = (event) => {
      pointers.delete(event.pointerId);
      spread = 0;
    };
    canvas.addEventListener('pointerup', stop);
    canvas.addEventListener('pointercancel', stop);
    canvas.addEventListener('wheel', (event) => {
      event.preventDefault();
      this.zoomBy(Math.exp(-event.deltaY * 0.0015));
    }, { passive: false });
    canvas.addEventListener('keydown', (event) => {
      /** @type {{[key: string]: number[]}} */
      const turns = { ArrowLeft: [-kKeyStep, 0], ArrowRight: [kKeyStep, 0],
        ArrowUp: [0, -kKeyStep], ArrowDown: [0, kKeyStep] };
      /** @type {{[key: string]: number}} */
      const zooms = { '+': 1.25, '=': 1.25, '-': 0.8 };
      const turn = turns[event.key];
      if (turn) {
        event.preventDefault();
        this.turnBy(turn[0], turn[1]);
      } else if (zooms[event.key]) {
        event.preventDefault();
        this.zoomBy(zooms[event.key]);
      }
    });
  }

  /** @param {number} zoom */
  setZoom(zoom) {
    this.zoom = Math.min(kMaxZoom, Math.max(kMinZoom, zoom));
    this.draw();
  }

  /** @param {number} factor */
  zoomBy(factor) {
    this.setZoom(this.zoom * factor);
    this.onZoom(this.zoom);
  }

  /**
   * @param {Float32Array} points
   * @param {number} rows
   * @param {number} columns
   */
  setSurface(points, rows, columns) {
    Object.assign(this, { points, rows, columns });
    this.draw();
  }

  /**
   * @param {number} yaw
   * @param {number} pitch
   */
  setTurn(yaw, pitch) {
    this.yaw = yaw;
    this.pitch = Math.min(kMaxPitch, Math.max(-kMaxPitch, pitch));
    this.draw();
  }

  /**
   * @param {number} yaw
   * @param {number} pitch
   */
  turnBy(yaw, pitch) {
    this.setTurn(this.yaw + yaw, this.pitch + pitch);
    this.onTurn(this.yaw, this.pitch);
  }

  draw() {
    const { canvas, rows, columns, points } = this;
    const g = canvas.getContext('2d');
    const width = canvas.width;
    const height = canvas.height;
    g.fillStyle = 'rgb(40, 44, 52)';
    g.fillRect(0, 0, width, height);
    g.fillStyle = 'rgb(220, 220, 220)';
    g.font = '14px Tahoma, Verdana, "DejaVu Sans", sans-serif';
    g.textBaseline = 'top';
    g.fillText(this.caption, 6, 4);
    if (!points || rows < 2 || columns < 2) return;

    // Turn about z (up, the map's blue), then tilt about the onlooker's x.
    const cy = Math.cos(this.yaw), sy = Math.sin(this.yaw);
    const cp = Math.cos(this.pitch), sp = Math.sin(this.pitch);
    const count = rows * columns;
    const turned = new Float64Array(3 * count); // x right, y away, z up
    const screen = new Float64Array(2 * count);
    // A little perspective; the unit cube's corners stay inside the view.
    const scale = Math.min(width, height) * 0.5 / 0.95 * this.zoom;
    const centreX = width / 2, centreY = height / 2 + 6;
    for (let n = 0; n < count; n++) {
      const px = points[3 * n], py = points[3 * n + 1], pz = points[3 * n + 2];
      const x = px * cy - py * sy;
      const y = px * sy + py * cy;
      const tx = x, ty = y * cp - pz * sp, tz = y * sp + pz * cp;
      turned[3 * n] = tx; turned[3 * n + 1] = ty; turned[3 * n + 2] = tz;
      const f = kDistance / (kDistance + ty);
      screen[2 * n] = centreX + tx * f * scale;
      screen[2 * n + 1] = centreY - tz * f * scale;
    }

    // Two triangles per quad. Each point's normal sums those of the
    // triangles around it (weighted by their area); a triangle takes the
    // light of its corners, seen from either side, lit from the upper left,
    // with a highlight, and a little darker with distance.
    /** @type {{a: number, b: number, c: number, n: number[]}[]} */
    const faces = [];
    const normals = new Float64Array(3 * count);
    /** @type {(a: number, b: number, c: number) => void} */
    const add = (a, b, c) => {
      const u = [0, 1, 2].map((i) => turned[3 * b + i] - turned[3 * a + i]);
      const v = [0, 1, 2].map((i) => turned[3 * c + i] - turned[3 * a + i]);
      const n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]];
      if (Math.hypot(n[0], n[1], n[2]) < 1e-12) return; // the poles of a sphere fold to a point
      for (const p of [a, b, c]) for (let i = 0; i < 3; i++) normals[3 * p + i] += n[i];
      faces.push({ a, b, c, n });
    };
    for (let i = 0; i + 1 < rows; i++) {
      for (let k = 0; k + 1 < columns; k++) {
        const here = i * columns + k;
        add(here, here + 1, here + columns + 1);
        add(here, here + columns + 1, here + columns);
      }
    }
    const lightLength = Math.hypot(kLight[0], kLight[1], kLight[2]);
    const light = [kLight[0] / lightLength, kLight[1] / lightLength, kLight[2] / lightLength];
    // The highlight's direction: halfway between the light and the onlooker (toward -y).
    const half = [light[0], light[1] - 1, light[2]];
    const halfLength = Math.hypot(half[0], half[1], half[2]);
    /** @type {(p: number, facing: number[]) => {diffuse: number, shine: number}} */
    const litAt = (p, facing) => {
      let nx = normals[3 * p], ny = normals[3 * p + 1], nz = normals[3 * p + 2];
      const length = Math.hypot(nx, ny, nz) || 1;
      // A point's normal turned to the side of the triangle being drawn.
      const sign = nx * facing[0] + ny * facing[1] + nz * facing[2] < 0 ? -1 : 1;
      nx *= sign / length; ny *= sign / length; nz *= sign / length;
      const side = (light[0] * facing[0] + light[1] * facing[1] + light[2] * facing[2]) < 0 ? -1 : 1;
      const diffuse = Math.abs(nx * light[0] + ny * light[1] + nz * light[2]);
      const shine = Math.max(0, side * (nx * half[0] + ny * half[1] + nz * half[2]) / halfLength);
      return { diffuse, shine: Math.pow(shine, 24) };
    };
    const triangles = faces.map(({ a, b, c, n }) => {
      let diffuse = 0, shine = 0;
      for (const p of [a, b, c]) {
        const at = litAt(p, n);
        diffuse += at.diffuse / 3;
        shine += at.shine / 3;
      }
      const depth = (turned[3 * a + 1] + turned[3 * b + 1] + turned[3 * c + 1]) / 3;
      const fog = 1 - 0.25 * Math.min(1, Math.max(0, (depth + 0.9) / 1.8));
      return { a, b, c, depth, light: (0.22 + 0.78 * diffuse) * fog, shine: 0.35 * shine };
    });
    triangles.sort((p, q) => q.depth - p.depth);
    // Every triangle without area: nothing would show, so say why.
    this.canvas.dataset.empty = faces.length ? '' : 'flat';
    if (!faces.length) {
      g.fillStyle = 'rgb(220, 220, 220)';
      g.textAlign = 'center';
      const lines = ['No surface to show: its points all lie', 'on one line or at one point,',
        'as a map of one colour gives.'];
      lines.forEach((line, n) => g.fillText(line, width / 2, height / 2 - 24 + 18 * n));
      g.textAlign = 'start';
      return;
    }

    // Edges show the mesh where it is coarse; fine meshes get their own fill.
    const fewPoints = count <= 400;
    g.lineJoin = 'round';
    g.lineWidth = fewPoints ? 0.8 : 0.6;
    for (const t of triangles) {
      /** @param {number} f */
      const shade = (f) => Math.min(255, Math.round(255 * (f * t.light + t.shine)));
      const fill = `rgb(${shade(0.62)}, ${shade(0.72)}, ${shade(0.86)})`;
      g.fillStyle = fill;
      g.strokeStyle = fewPoints
        ? `rgb(${shade(0.62 / 1.2)}, ${shade(0.72 / 1.2)}, ${shade(0.86 / 1.2)})` : fill;
      g.beginPath();
      g.moveTo(screen[2 * t.a], screen[2 * t.a + 1]);
      g.lineTo(screen[2 * t.b], screen[2 * t.b + 1]);
      g.lineTo(screen[2 * t.c], screen[2 * t.c + 1]);
      g.closePath();
      g.fill();
      g.stroke();
    }
  }
}

export { LodView };
