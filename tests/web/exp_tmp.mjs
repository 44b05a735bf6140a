import { canvasBox, launchBrowser, openPage, serveDirectory } from './harness.mjs';
const server = await serveDirectory('/work/wt/web/build/web');
const c = await launchBrowser();
const sleep = (ms) => new Promise(r => setTimeout(r, ms));
try {
  for (const [x, y] of [[200, 200], [200, 700]]) {
    const page = await openPage(c.browser, `${server.base}/ostrand.html?clock=1234`, { width: 390, height: 844, phone: true, scale: 3 });
    await page.waitForSelector('#canvas:not([hidden])');
    const cdp = await page.createCDPSession();
    await cdp.send('Input.synthesizePinchGesture', { x, y, scaleFactor: 2, gestureSourceType: 'touch' }).catch(e => console.log('err', e.message));
    await sleep(500);
    console.log(x, y, await page.evaluate(() => [visualViewport.scale, scrollY]));
    await cdp.send('Input.synthesizeScrollGesture', { x, y, yDistance: -300, gestureSourceType: 'touch' }).catch(e => console.log('err', e.message));
    await sleep(300);
    console.log(x, y, await page.evaluate(() => [visualViewport.scale, visualViewport.offsetTop, scrollY]));
    await page.close();
  }
} finally { await c.close(); await server.close(); }
