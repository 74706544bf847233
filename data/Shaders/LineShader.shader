// The older aim track's line: _MainTex laid along the line quad, repeating once per whole step of
// the u coordinate (u runs from 0 to the leg's length over the material's repeat length); _TopTex
// and _BottomTex are accepted and not drawn. Render queue 2999, under the track's sprites.
Properties: _MainTex _TopTex _BottomTex
