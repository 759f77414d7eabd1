// Line charts of the interface content: an object with a polyline inside the interface canvas is
// drawn as an SVG line over its own rect, its points in the object's units about its centre.
import { Core, cssColor } from "./core";

const SVG_NS = "http://www.w3.org/2000/svg";

export function drawLine(core: Core, e: HTMLElement, id: number): void {
  const x = core.x;
  const r = core.rect(id);
  const n = x.cq_line_count(id);
  const pts = n > 0 ? core.f32(x.cq_line_points(id), n * 3) : new Float32Array(0);
  const style = core.f32(x.cq_line_style(id), 10);
  let svg = e.querySelector<SVGSVGElement>(":scope > svg.chart-line");
  if (!svg) {
    svg = document.createElementNS(SVG_NS, "svg");
    svg.classList.add("chart-line");
    svg.setAttribute("preserveAspectRatio", "none");
    svg.setAttribute("aria-hidden", "true");
    svg.append(document.createElementNS(SVG_NS, "polyline"));
    e.append(svg);
  }
  svg.setAttribute("viewBox", `${-r.w / 2} ${-r.h / 2} ${r.w} ${r.h}`);
  const list: string[] = [];
  for (let i = 0; i < n; i++) list.push(`${pts[3 * i].toFixed(1)},${(-pts[3 * i + 1]).toFixed(1)}`);
  // A single sample is drawn as a dot.
  if (n === 1) list.push(`${(pts[0] + 0.01).toFixed(2)},${(-pts[1]).toFixed(1)}`);
  const line = svg.firstElementChild as SVGPolylineElement;
  line.setAttribute("points", list.join(" "));
  line.style.stroke = cssColor([style[0], style[1], style[2], style[3]]);
  line.style.strokeWidth = String(Math.max(1, style[8] / 2));
  e.dataset.points = String(n);
}
