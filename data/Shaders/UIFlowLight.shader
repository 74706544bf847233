// A highlight texture (_LightTex) crosses the element from left to right in _Duration seconds
// (1 when not above 0), first _StartDelay seconds into the game's time and then again _Interval
// seconds after each crossing ended. It is added onto the element inside the element's box; this
// variant ignores user-interface masks. Render queue 3000.
Properties: _LightTex _StartDelay _Duration _Interval
