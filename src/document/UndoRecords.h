// Undo records of the changes the object base class makes itself: grouping, visibility, object
// tags, one setting or the whole own settings map, and the two points of a moved graphic. Each
// restores through the object's own setter, which posts the inverse.
#pragma once

#include <memory>
#include <string>

#include "document/SVSettings.h"
#include "document/Undo.h"
#include "framework/portable/Geometry.h"

class SVObject;

// Code 214 "Grouping": the object's parent before SetParent.
class UndoGroupObject : public UndoCommand {
public:
    explicit UndoGroupObject(SVObject* object);
    void Undo() override;

private:
    SVObject* object_;
    SVObject* previousParent_;
};

// Code 250 "Visibility Change": the visibility before SetVisible (a missing object: hidden).
class UndoObjectVisibility : public UndoCommand {
public:
    explicit UndoObjectVisibility(SVObject* object);
    void Undo() override;

private:
    SVObject* object_;
    uint8_t visible_;
};

// Code 251 "Indicator Change": a tag inserted into (or taken out of) the owner's attached set.
// Only the record that took the tag out (posted when an insertion is undone) owns it, and only
// while the tag has no owner; the record of the insertion itself never does, since whatever later
// takes the tag from its owner (a replacing assignment) holds it from then on.
class UndoInsertTag : public UndoCommand {
public:
    UndoInsertTag(SVObject* object, SVObject* tag, const std::string& kind, bool holdsDetached = false);
    ~UndoInsertTag() override;
    void Undo() override;

private:
    SVObject* object_;
    std::string kind_;
    SVObject* tag_;
    bool holdsDetached_;
};

// Code 251 "Indicator Change": the tag of a kind replaced by AttachTag. The constructor takes
// the present tag of the kind out of the owner's hands; the record owns it until it is undone.
class UndoAssignTag : public UndoCommand {
public:
    UndoAssignTag(SVObject* object, const std::string& kind, bool insert = false);
    ~UndoAssignTag() override;
    void Undo() override;

private:
    SVObject* object_;
    std::string kind_;
    SVObject* captured_ = nullptr;
    uint8_t insert_;
};

// Code 225 "Settings Change": the object's value of one setting before SetSetting.
class UndoSetDrawSetting : public UndoCommand {
public:
    UndoSetDrawSetting(SVObject* object, int32_t id);
    void Undo() override;

private:
    SVObject* object_;
    int32_t id_;
    SVSettingValue saved_;
};

// Code 211 "Style Change": a copy of the object's whole own settings map.
class UndoChangeDrawSettings : public UndoCommand {
public:
    explicit UndoChangeDrawSettings(SVObject* object);
    void Undo() override;

private:
    SVObject* object_;
    SVSettingsMap saved_;
};

// Code 203 "Move": the two defining points of a graphic before a transform. The graphics layer
// supplies the restore step (it posts the inverse and puts the points back).
class UndoMoveArrow : public UndoCommand {
public:
    using Restore = void (*)(SVObject* graphic, const DPoint& first, const DPoint& second);
    UndoMoveArrow(SVObject* graphic, const DPoint& first, const DPoint& second);
    void Undo() override;
    static Restore& RestoreStep();

    SVObject* Graphic() const { return object_; }
    const DPoint& First() const { return first_; }
    const DPoint& Second() const { return second_; }

private:
    SVObject* object_;
    DPoint first_;
    DPoint second_;
};
