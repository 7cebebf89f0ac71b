// The first place where lesson-calls.json's data breaks its schema, as
// "<JSON Pointer>: <why>" (the document itself is "/"), or null where it
// fits: first what the schema says (validate, compiled from it), then that
// each id names an entry, which is beyond a schema. A missing or unknown
// member is named itself, not its object. These functions use nothing but
// each other, so that the page's check (lesson-viewer/build/calls_check.mjs)
// carries these very functions beside its compiled schema.
export function violationOf(validate, data) {
  if (validate(data))
    return unnamedId(data);
  const [error] = validate.errors;
  const member = error.params.missingProperty ?? error.params.additionalProperty;
  const path = member === undefined ? error.instancePath : `${error.instancePath}/${pointerToken(member)}`;
  const why = error.keyword === 'required' ? 'missing'
    : error.keyword === 'additionalProperties' ? 'not a member the schema has' : error.message;
  return `${path || '/'}: ${why}`;
}

// The first id of data (which fits the schema) that names no entry of its
// table, or null: the functions, calls, verdicts and candidate tables.
export function unnamedId(data) {
  const ids = [];
  const table = (count, name) => (id, path) => ids.push({ id, path, count, name });
  const functions = table(data.functions.length, 'functions');
  const calls = table(data.calls.length, 'calls');
  data.calls.forEach((call, i) => {
    for (const member of ['caller', 'callee', 'through'])
      if (member in call)
        functions(call[member], `/calls/${i}/${member}`);
    call.beat.forEach((id, j) => functions(id, `/calls/${i}/beat/${j}`));
  });
  data.sites.forEach((site, i) => {
    site.chains.forEach((chain, j) => chain.forEach((id, k) => calls(id, `/sites/${i}/chains/${j}/${k}`)));
    site.since.forEach((id, j) => calls(id, `/sites/${i}/since/${j}`));
  });
  for (const [button, id] of Object.entries(data.handlers))
    functions(id, `/handlers/${pointerToken(button)}`);
  const verdicts = table(data.verdicts.length, 'verdicts');
  const candidates = table(data.candidates.length, 'candidates');
  data.calls.forEach((call, i) => {
    if ('verdict' in call)
      verdicts(call.verdict, `/calls/${i}/verdict`);
  });
  // A step of a story, a call into the library: a function and its verdict.
  const step = (entry, path) => {
    functions(entry.function, `${path}/function`);
    if ('verdict' in entry)
      verdicts(entry.verdict, `${path}/verdict`);
  };
  const steps = (list, path) => list.forEach((entry, i) => step(entry, `${path}/${i}`));
  data.stories.forEach((story, i) => {
    story.lines.forEach((line, j) => {
      const path = `/stories/${i}/lines/${j}`;
      functions(line.instance, `${path}/instance`);
      for (const member of ['chain', 'since', 'library'])
        steps(line[member], `${path}/${member}`);
    });
    steps(story.after, `/stories/${i}/after`);
  });
  const conversions = (list, path) => list.forEach((conversion, i) => {
    if ('by' in conversion)
      functions(conversion.by, `${path}/${i}/by`);
  });
  data.verdicts.forEach((verdict, i) => {
    functions(verdict.winner, `/verdicts/${i}/winner`);
    verdict.losers.forEach((loser, j) => functions(loser.function, `/verdicts/${i}/losers/${j}/function`));
    conversions(verdict.conversions ?? [], `/verdicts/${i}/conversions`);
    candidates(verdict.candidates, `/verdicts/${i}/candidates`);
  });
  data.candidates.forEach((list, i) => list.forEach((candidate, j) => {
    functions(candidate.function, `/candidates/${i}/${j}/function`);
    conversions(candidate.conversions, `/candidates/${i}/${j}/conversions`);
  }));
  const broken = ids.find(({ id, count }) => id >= count);
  return broken ? `${broken.path}: ${broken.id} names none of the ${broken.count} ${broken.name}` : null;
}

// A member's name as one token of a JSON Pointer.
export function pointerToken(name) {
  return name.replaceAll('~', '~0').replaceAll('/', '~1');
}
