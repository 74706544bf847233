// A dark veil in the element's colour over the whole element, with a clear circle of _Radius
// (canvas units) around _Center (x, y in canvas units from the element's centre, y up).
Properties: _Center _Radius
