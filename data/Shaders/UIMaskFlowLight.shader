// UIFlowLight.shader that keeps inside the user-interface masks of its element.
Properties: _LightTex _StartDelay _Duration _Interval
