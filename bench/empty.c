// SPDX-License-Identifier: MIT
/* The smallest program there is: the yardstick for velmora-cli's start-up time. */
int main(void)
{
    return 0;
}
