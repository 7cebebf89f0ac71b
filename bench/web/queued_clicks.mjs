// 10,000 clicks of Button_1_2 queued at once (250,000 lines), each its own
// task, from the first to the task after the frame that shows the last
// lines: run in the page (page.evaluate(queuedProbe, clicks)), it resolves to
// the milliseconds. Shared by bench.mjs and sites_bench.mjs.
export const queuedProbe = (clicks) => new Promise((done) => {
  const button = document.getElementById('Button_1_2');
  const start = performance.now();
  for (let i = 0; i < clicks; ++i)
    setTimeout(() => button.click(), 0);
  // After the clicks' tasks: the frame that paints their lines, then the
  // task after it.
  setTimeout(() => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now() - start);
    channel.port2.postMessage(0);
  }), 0);
});
