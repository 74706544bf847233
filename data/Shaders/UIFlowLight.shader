// A highlight texture (_LightTex) crosses the element from left to right in _Duration seconds,
// first after _StartDelay and then every _Interval seconds. Render queue 3000.
Properties: _LightTex _StartDelay _Duration _Interval
