// SMViewController's rating overlay.
#include "SMSDK/SMViewController.h"

void SMViewController::showRatingView() {
    // No rating overlay in this build yet.
}
