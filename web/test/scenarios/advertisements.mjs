// Advertisements, from the portal's Ad Placement API when the page has one, else from the game's own
// card; and the analytics events, readable either way.

import { check } from '../support/checks.mjs';
import { openPage } from '../support/browser.mjs';
import { closeHowToPlay, loadGame, menuReady, state, waitFor } from '../support/page.mjs';

// A portal's Ad Placement API that always has an advertisement: a reward placement is offered at once and
// its advertisement, once shown, is watched to the end; a "next" placement shows nothing. Calls are kept in
// window.adCalls.
function fakeAdPlacementApi() {
  window.adCalls = [];
  window.adConfig = (options) => window.adCalls.push({ config: options });
  window.adBreak = (placement) => {
    window.adCalls.push({ type: placement.type, name: placement.name });
    setTimeout(() => {
      if (placement.type !== 'reward') return placement.adBreakDone?.({ breakStatus: 'notReady' });
      placement.beforeReward(() => {
        placement.beforeAd?.();
        setTimeout(() => {
          placement.adViewed?.();
          placement.afterAd?.();
          placement.adBreakDone?.({ breakStatus: 'viewed' });
        }, 100);
      });
    }, 50);
  };
}

// Advertisements come from the portal's Ad Placement API when the page has one, else from the game's own
// card; either way a rewarded one is ready soon after start, and analytics events are readable.
export async function advertisements(browser, url, withAdBreak) {
  const phone = await openPage(browser, { withoutStorage: true, initScript: withAdBreak ? fakeAdPlacementApi : null });
  const how = withAdBreak ? 'with the page\'s adBreak' : 'without adBreak';
  await loadGame(phone, url);
  if (!(await menuReady(phone.page))) return phone;
  await closeHowToPlay(phone);
  await waitFor(phone.page, `a rewarded advertisement loaded ${how}`,
    () => window.dicegame.state().rewards?.ads?.rewardedLoaded === true);
  const { ads } = (await state(phone.page)).rewards;
  check(ads.provider === (withAdBreak ? 'web' : 'local'), `advertisements ${how} come from the right network`,
    ads.provider);
  if (withAdBreak) {
    const calls = await phone.page.evaluate(() => window.adCalls);
    check(calls.some((call) => call.type === 'reward' && call.name === 'dicegame-rewarded'),
      'the rewarded placement is named by the web build\'s configuration', JSON.stringify(calls));
    check(calls.some((call) => call.config), 'adConfig is called');
  }
  check(Array.isArray(await phone.page.evaluate(() => window.dicegame.events())), `events() is a list ${how}`);
  check(phone.faults.length === 0, `no errors from the page ${how}`, phone.faults.join(' | '));
  return phone;
}
