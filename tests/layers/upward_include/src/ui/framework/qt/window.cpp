#include "ui/framework/dialog.h"
