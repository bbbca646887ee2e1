// The きろく view: the rounds kept on this device (records.js), the newest first in a table, and a
// small chart of the share of ○ in each round, a line for each level, and for a round with
// missed exercises a button that prints them (missed_sheet.js); a button clears them after
// asking. Nothing leaves the device.

import {printMissed} from './missed_sheet.js';

const kShown = 50;
const kLevelColors = ['#4a90ff', '#ff8a5c', '#5cd65c', '#c58cff'];
const kLevelNames = ['1．基礎', '2．応用', '3．小数', '4．混合'];
const kSvg = 'http://www.w3.org/2000/svg';

function svg(tag, attributes) {
  const e = document.createElementNS(kSvg, tag);
  for (const [name, value] of Object.entries(attributes)) e.setAttribute(name, String(value));
  return e;
}

// The share of ○ among a round's marks, or null for a round with none.
export function rightShare(round) {
  const marked = round.right + round.wrong;
  return marked > 0 ? round.right / marked : null;
}

export function makeRecordView(records) {
  const dialog = document.createElement('dialog');
  dialog.id = 'record';
  dialog.dataset.ownKeys = '';
  dialog.setAttribute('aria-labelledby', 'record-title');
  const title = document.createElement('h2');
  title.id = 'record-title';
  title.textContent = 'きろく';
  const count = document.createElement('p');
  const chart = svg('svg', {viewBox: '0 0 640 200', role: 'img', id: 'record-chart'});
  chart.setAttribute('aria-label', '回ごとの○の割合');
  const legend = document.createElement('p');
  legend.id = 'record-legend';
  kLevelNames.forEach((name, i) => {
    const span = document.createElement('span');
    span.style.color = kLevelColors[i];
    span.textContent = `● ${name} `;
    legend.append(span);
  });
  const table = document.createElement('table');
  table.id = 'record-table';
  const head = document.createElement('thead');
  head.innerHTML = '<tr><th>日時</th><th>レベル</th><th>セット</th><th>問題数</th><th>○</th>' +
      '<th>×</th><th>時間</th><th>採点</th><th>間違えた問題</th></tr>';
  const body = document.createElement('tbody');
  table.append(head, body);
  const clear = document.createElement('button');
  clear.type = 'button';
  clear.id = 'record-clear';
  clear.textContent = 'きろくを消す';
  const close = document.createElement('button');
  close.type = 'button';
  close.id = 'record-close';
  close.textContent = '閉じる';
  const buttons = document.createElement('p');
  buttons.append(clear, close);
  dialog.append(title, count, chart, legend, table, buttons);
  document.body.append(dialog);

  function drawChart(shown) {
    chart.replaceChildren();
    const left = 44;
    const right = 628;
    const top = 10;
    const bottom = 176;
    const x = (i) => (shown.length > 1 ? left + (right - left) * i / (shown.length - 1) :
                                         (left + right) / 2);
    const y = (share) => top + (1 - share) * (bottom - top);
    for (const percent of [0, 50, 100]) {
      chart.append(svg('line', {x1: left, x2: right, y1: y(percent / 100), y2: y(percent / 100),
                                stroke: '#555'}));
      const label = svg('text', {x: left - 6, y: y(percent / 100) + 4, fill: '#ccc',
                                 'font-size': 12, 'text-anchor': 'end'});
      label.textContent = `${percent}%`;
      chart.append(label);
    }
    for (let level = 1; level <= 4; ++level) {
      const points = [];
      shown.forEach((round, i) => {
        const share = rightShare(round);
        if (round.level === level && share !== null) points.push([x(i), y(share)]);
      });
      if (points.length === 0) continue;
      const color = kLevelColors[level - 1];
      const group = svg('g', {class: 'level', 'data-level': level});
      group.append(svg('polyline', {points: points.map((p) => p.join(',')).join(' '),
                                    fill: 'none', stroke: color, 'stroke-width': 2}));
      for (const [cx, cy] of points) group.append(svg('circle', {cx, cy, r: 2 + level, fill: color}));
      chart.append(group);
    }
  }

  async function fill() {
    const rounds = await records.all();
    const shown = rounds.slice(-kShown);
    count.textContent = rounds.length === 0 ? 'まだ記録はありません。' : `${rounds.length} 回`;
    drawChart(shown);
    body.replaceChildren(...shown.slice().reverse().map((r) => {
      const tr = document.createElement('tr');
      for (const text of [r.started.slice(0, 16), r.level_name, r.set ?? '', r.count, r.right,
                          r.wrong, r.duration, r.scoring === 'answers' ? '答え' : '自己採点']) {
        const td = document.createElement('td');
        td.textContent = String(text);
        tr.append(td);
      }
      const missed = document.createElement('td');
      if (r.missed && r.missed.length > 0) {
        const print = document.createElement('button');
        print.type = 'button';
        print.className = 'record-print';
        print.textContent = `${r.missed.length}問をプリント`;
        print.setAttribute('aria-label', `${r.started.slice(0, 16)} の間違えた問題をプリント`);
        print.addEventListener('click', () => printMissed(r));
        missed.append(print);
      }
      tr.append(missed);
      return tr;
    }));
    table.hidden = shown.length === 0;
  }

  clear.addEventListener('click', async () => {
    if (!window.confirm('この端末のきろくをすべて消しますか。')) return;
    await records.clear();
    await fill();
  });
  close.addEventListener('click', () => dialog.close());

  return {
    async open() {
      await fill();
      if (!dialog.open) dialog.showModal();
    },
  };
}
