/* A host's own touch points under the name `tPoints`: four of them. */
int tPoints[4][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};

int hostObjectIntact(void) {
    for (int i = 0; i < 4; ++i)
        if (tPoints[i][0] != 2 * i + 1 || tPoints[i][1] != 2 * i + 2) return 0;
    return 1;
}
