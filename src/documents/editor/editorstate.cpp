/*
 * Sets the flag and calls the listener, if any, on every call, even when the value is unchanged.
 */
#include "documents/editor/editorstate.h"

void EditorState::setDirty(bool dirty)
{
    m_dirty = dirty;
    if (m_onDirty)
        m_onDirty(dirty);
}
