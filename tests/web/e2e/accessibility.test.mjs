// axe-core over the page: with the form, with the code panel beside it in
// the light and the dark scheme (a memo line's chain shown too), and with the
// error box open.
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { browserAndSites, formShown, open } from './harness.mjs';

const axe = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const env = browserAndSites('real', 'throwing');

async function violations(page) {
  await page.addScriptTag({ path: axe });
  const results = await page.evaluate(() => window.axe.run(document));
  console.log(`# axe-core ${results.testEngine.version}: ${results.passes.length} rules passed, ` +
              `${results.violations.length} violated, ${results.incomplete.length} to review`);
  return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
}

// The page follows the system's scheme: both pass, the window's colours
// being the system's in each.
for (const colorScheme of ['light', 'dark']) {
  test(`the page with the form has no violation, ${colorScheme}`, async () => {
    const page = await open(env.browser, env.url.real);
    await page.emulateMedia({ colorScheme });
    await formShown(page);
    await page.locator('#Button_1_2').click();
    const look = await page.evaluate(() => {
      const probe = document.createElement('div');
      probe.style.background = 'Canvas';
      document.body.append(probe);
      const canvas = getComputedStyle(probe).backgroundColor;
      probe.remove();
      return [getComputedStyle(document.querySelector('.marrow-window')).backgroundColor, canvas];
    });
    assert.equal(look[0], look[1], 'the window is the system\'s Canvas');
    assert.deepEqual(await violations(page), []);
  });

  test(`the page with the error box open has no violation, ${colorScheme}`, async () => {
    const page = await open(env.browser, env.url.throwing);
    await page.emulateMedia({ colorScheme });
    await formShown(page);
    await page.evaluate(() => Module._marrow_test_throwing_button_1_4(0));
    await page.locator('#Button_1_4').click();
    await page.getByRole('alertdialog').waitFor();
    assert.deepEqual(await violations(page), []);
  });

  test(`the page with the code panel, in the ${colorScheme} scheme, has no violation`, async () => {
    for (const width of [1280, 360]) {
      const page = await env.browser.newPage({ viewport: { width, height: 800 }, colorScheme });
      await page.goto(env.url.real);
      await formShown(page);
      await page.locator('#marrow-code [role="tabpanel"]').waitFor({ state: 'visible' });
      assert.deepEqual(await violations(page), [], `${width} px, before a click`);
      // Each button's files, with the last of them shown.
      for (const button of ['Button_1_1', 'Button_1_2', 'Button_1_3', 'Button_1_4']) {
        await page.locator(`#${button}`).click();
        await page.locator('#marrow-code [role="tab"][aria-selected="true"]').press('End');
        assert.deepEqual(await violations(page), [], `${width} px, ${button}`);
      }
      // A memo line's chain shown (its hints drawn, the calls' data in),
      // and the memo lines of a line of code marked.
      await page.locator('#Button_1_1').click();
      await page.locator('#marrow-code .marrow-code-hint').first().waitFor({ state: 'attached' });
      await page.locator('#Memo1').focus();
      await page.keyboard.press('Control+End');
      await page.keyboard.press('Alt+Enter');
      await page.locator('#marrow-code .marrow-code-chain a').first().waitFor();
      await page.locator('#marrow-code .marrow-code-mark').first().click();
      assert.deepEqual(await violations(page), [], `${width} px, a memo line's chain`);
      await page.close();
    }
  });
}

test('the page that says the program has ended has no violation', async () => {
  const page = await open(env.browser, env.url.real);
  await formShown(page);
  await page.getByRole('button', { name: 'Close' }).click();
  await page.getByText('Marrow has ended').waitFor();
  assert.deepEqual(await violations(page), []);
});
