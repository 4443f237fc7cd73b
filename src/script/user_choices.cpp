/*
 * The program-wide UserChoices value, starting with its member defaults.
 */
#include "script/user_choices.h"

UserChoices Choices;
