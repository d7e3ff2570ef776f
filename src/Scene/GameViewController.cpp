#include "Scene/GameViewController.h"

GameViewController& GameViewController::shared() {
    static GameViewController controller;
    return controller;
}
