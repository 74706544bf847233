#pragma once

namespace game {

/// What the aim drives of the cancel line, the hint that marks the height below which a release
/// cancels the shot. The line itself is a play-screen effect; it implements this on its behaviour.
class ICancelLine {
public:
    virtual ~ICancelLine() = default;
    /// The hint counts as used for good: it is neither shown nor updated.
    virtual bool IsHavedCancel() const = 0;
    virtual bool IsShow() const = 0;
    /// Lit: the finger is below the line.
    virtual bool IsHigth() const = 0;
    virtual void SetColor(bool isHigth) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Marks the hint used (a release below the line cancelled a shot).
    virtual void SetHavedCancel() = 0;
};

} // namespace game
