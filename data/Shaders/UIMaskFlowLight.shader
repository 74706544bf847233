// UIFlowLight.shader that keeps inside the user-interface masks of its element (a scroll view's
// viewport cuts the element and its light).
Properties: _LightTex _StartDelay _Duration _Interval
