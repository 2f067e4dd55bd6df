import { test } from 'node:test';
import assert from 'node:assert/strict';
import { chainOrder, reorder, modelAt, userSlot } from '../../model/blocks.js';

test('a moved block ends at the place of the block it was dropped on', () => {
  const A = 0, B = 1, C = 2, D = 3;
  const cases = [
    [[A, B, C, D], A, C, [B, C, A, D]],
    [[A, B, C, D], D, B, [A, D, B, C]],
    [[A, B, C, D], B, A, [B, A, C, D]],
    [[A, B, C, D], C, D, [A, B, D, C]],
    [[0, 1, 2, 3, 4, 5, 6, 7, 8], 8, 0, [8, 0, 1, 2, 3, 4, 5, 6, 7]],
    [[0, 1, 2, 3, 4, 5, 6, 7, 8], 0, 8, [1, 2, 3, 4, 5, 6, 7, 8, 0]],
    [[4, 2, 0, 1, 3, 5, 6, 7, 8], 2, 4, [2, 4, 0, 1, 3, 5, 6, 7, 8]],
  ];
  for (const [order, moved, target, expected] of cases) {
    const before = [...order];
    assert.deepEqual(reorder(order, moved, target), expected, `${moved} onto ${target} in ${order}`);
    assert.deepEqual(order, before, 'the preset\'s own order is not changed in place');
  }
});

test('the chain order is the preset\'s, or 0 to 8 when it gives none', () => {
  assert.deepEqual(chainOrder({ chain: [8, 7, 6, 5, 4, 3, 2, 1, 0] }), [8, 7, 6, 5, 4, 3, 2, 1, 0]);
  assert.deepEqual(chainOrder({ chain: null }), [0, 1, 2, 3, 4, 5, 6, 7, 8]);
  assert.deepEqual(chainOrder({}), [0, 1, 2, 3, 4, 5, 6, 7, 8]);
  assert.deepEqual(chainOrder({ chain: [0, 1] }), [0, 1, 2, 3, 4, 5, 6, 7, 8]);
});

test('a model code the catalog lacks is "#<code>" with no parameters', () => {
  const catalog = [[{ code: 3, name: 'Known', params: [{ i: 0 }] }]];
  assert.equal(modelAt(0, 3, catalog).name, 'Known');
  assert.deepEqual(modelAt(0, 77, catalog), { code: 77, name: '#77', params: [] });
  assert.deepEqual(modelAt(5, 1, catalog), { code: 1, name: '#1', params: [] });
});

test('Sound Clone models stand for capture slots and CAB codes 144 to 153 for IR slots', () => {
  const cases = [
    [0, { name: 'Sound Clone 1', code: 160 }, { kind: 'nam', slot: 0 }],
    [2, { name: 'Sound Clone 10', code: 169 }, { kind: 'nam', slot: 9 }],
    [4, { name: 'Whatever', code: 144 }, { kind: 'ir', slot: 0 }],
    [4, { name: 'Whatever', code: 153 }, { kind: 'ir', slot: 9 }],
    [4, { name: 'Whatever', code: 154 }, null],
    [4, { name: 'Whatever', code: 143 }, null],
    [2, { name: 'Amp', code: 149 }, null], // only the CAB block holds IRs
    [0, { name: 'Sound Clone', code: 1 }, null],
    [0, { name: 'My Sound Clone 2', code: 1 }, null],
  ];
  for (const [block, model, slot] of cases) assert.deepEqual(userSlot(block, model), slot, `${block} ${model.name} ${model.code}`);
});

test('block paint: the family\'s paint, then the cabinet\'s and the player\'s files\' own, else slate', async () => {
  const { paint } = await import('../../model/blocks.js');
  const { PAINT } = await import('../../gear/art.js');
  const cases = [['overdrive', PAINT.overdrive], ['reverb', PAINT.reverb], ['cab', '#7a5a3a'], ['nam', '#8a6a14'],
    ['ir', '#8a6a14'], ['body', '#5b6b7f'], ['toString', '#5b6b7f']];
  for (const [kind, colour] of cases) assert.equal(paint(kind), colour, kind);
});

test('a user slot is named by its file, or "Empty slot <n>"; a plain model keeps its name and range labels', async () => {
  const { describe } = await import('../../model/blocks.js');
  const user = { ir: ['Room Mic', '', '', '', '', '', '', '', '', ''], nam: ['', 'My Plexi', '', '', '', '', '', '', '', ''] };
  const clone = describe(2, { code: 161, name: 'Sound Clone 2', params: [] }, user);
  assert.deepEqual([clone.name, clone.kind, clone.slot, clone.empty], ['My Plexi', 'nam', 1, false]);
  const missing = describe(2, { code: 162, name: 'Sound Clone 3', params: [] }, user);
  assert.deepEqual([missing.name, missing.kind, missing.slot, missing.empty], ['Empty slot 3', 'nam', 2, true]);
  const ir = describe(4, { code: 144, name: 'User 1', params: [] }, user);
  assert.deepEqual([ir.name, ir.kind, ir.kindName, ir.empty], ['Room Mic', 'ir', 'Your IR', false]);
  assert.equal(describe(4, { code: 149, name: 'User 6', params: [] }, user).name, 'Empty slot 6');
  const drive = describe(0, {
    code: 1,
    name: 'Green Drive',
    params: [
      { i: 0, name: 'Drive', type: 'range' }, { i: 1, name: 'Mode', type: 'choice' }, { i: 2, name: 'Level', type: 'range' },
    ],
  }, user);
  assert.deepEqual([drive.name, drive.kind, drive.slot, drive.empty, drive.labels], ['Green Drive', 'overdrive', 0, false, ['Drive', 'Level']]);
  assert.equal(drive.based, 'Ibanez TS808 Tube Screamer');
});
