#pragma once
// The runtime's own classes: the non-visual root and the system objects the application object
// creates (the message object is in message.h, the transaction is the database layer's).

#include "runtime/object/object.h"

namespace rt {

// Ancestor of every non-visual object ("nonvisualobject").
class NonVisualObject : public Object {};

// The error object ("error"). It exists from the application's create to its destroy.
class ErrorObject : public NonVisualObject {};

// The dynamic description and staging areas ("dynamicdescriptionarea", "dynamicstagingarea").
class DynamicDescriptionArea : public NonVisualObject {};
class DynamicStagingArea : public NonVisualObject {};

// Registers the runtime's own classes; the Runtime puts this library first in the list.
void register_system_classes(Library& library);

} // namespace rt
