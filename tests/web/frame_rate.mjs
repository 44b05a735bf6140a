// frame_rate.mjs -- measures how many frames per second the page makes in headless chromium
// at the default 892 x 866: two runs to a fixed number of frames, 60 and 60 + N, and N over
// the difference of their times, so that loading and start-up cancel out. Prints one line.
// With FPS, the pages keep that pace (?fps=FPS), and the line says how close they kept it.
//
// Usage: node tests/web/frame_rate.mjs WEB_DIR [N [FPS]]
import { launchBrowser, openPage, serveDirectory, waitUntilDone } from './harness.mjs';

const webDir = process.argv[2];
const measured = Number(process.argv[3] ?? 600);
const pace = process.argv[4] === undefined ? 0 : Number(process.argv[4]);
if (!webDir || !(Number.isInteger(measured) && measured > 0) ||
    !(Number.isInteger(pace) && pace >= 0 && pace <= 1000)) {
    console.error('usage: node tests/web/frame_rate.mjs WEB_DIR [FRAMES [FPS]]');
    process.exit(2);
}

const server = await serveDirectory(webDir);
let chromium = null;
try {
    chromium = await launchBrowser();
    // Milliseconds from the page's start to the end of a run of frames (page time), taken as
    // the page says it is done, not when the test next looks.
    const timeRun = async (frames) => {
        const query = `clock=77&frames=${frames}${pace ? `&fps=${pace}` : ''}`;
        const page = await openPage(chromium.browser, `${server.base}/ostrand.html?${query}`, {
            before: () => {
                new MutationObserver(() => {
                    if (window.doneAt === undefined && document.title.endsWith(' (done)'))
                        window.doneAt = performance.now();
                }).observe(document, { subtree: true, childList: true, characterData: true });
            },
        });
        try {
            await waitUntilDone(page, 300000);
            return await page.evaluate(() => window.doneAt);
        } finally {
            await page.close();
        }
    };
    // The first page also warms the browser's compiler up; it is not counted.
    await timeRun(60);
    const milliseconds = (await timeRun(60 + measured)) - (await timeRun(60));
    const rate = (measured * 1000) / milliseconds;
    console.log(`web page${pace ? ` at ?fps=${pace}` : ''}: ${rate.toFixed(pace ? 1 : 0)} frames per second at 892 x 866 ` +
                `(${measured} frames in ${(milliseconds / 1000).toFixed(2)} s, headless chromium)`);
} finally {
    await chromium?.close();
    await server.close();
}
