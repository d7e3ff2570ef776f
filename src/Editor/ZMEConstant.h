#pragma once

// The editor's constants class: no fields, no operations; it takes no part in any behaviour.
class ZMEConstant {};
